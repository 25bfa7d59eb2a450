/*
 * Runs the helpers for dates, HTML text and e-mail addresses, and the check on links meant for a
 * browser, over inputs with known results. None of it needs a window or a portal: the bodies call
 * one function on a given text and compare what comes back. Refused input shows in different ways,
 * as an exception for a date, a message for an address and false for a link, and the tests are
 * written to match.
 */
#include "app/common/util/utils.h"
#include "app/common/util/validators.h"
#include "test_environment.h"

using namespace qemi;

class TestUtils : public QObject {
    Q_OBJECT
private slots:
    void formatDate_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("date alone") << "2024-03-05"
                                    << "05 Mar 24";
        QTest::newRow("T separator") << "2024-03-05T10:20:30"
                                     << "05 Mar 24";
        QTest::newRow("blank separator") << "2024-03-05 10:20:30"
                                         << "05 Mar 24";
        QTest::newRow("fraction") << "2024-03-05T10:20:30.123456"
                                  << "05 Mar 24";
        QTest::newRow("year 2005") << "2005-07-09"
                                   << "09 Jul 05";
        QTest::newRow("end of 1999") << "1999-12-31"
                                     << "31 Dec 99";
        QTest::newRow("Z keeps UTC date") << "2024-03-05T23:30:00Z"
                                          << "05 Mar 24";
        // 01:00 at two hours ahead of UTC is 23:00 on 4 March in UTC, and that day is the one
        // shown.
        QTest::newRow("positive offset moves back a day") << "2024-03-05T01:00:00+02:00"
                                                          << "04 Mar 24";
        // 22:00 at five hours behind UTC is 03:00 on 1 January in UTC, so day, month and year
        // change together.
        QTest::newRow("negative offset moves forward a day") << "2024-12-31T22:00:00-05:00"
                                                             << "01 Jan 25";
        // Without an offset the date is not converted, so the result must not depend on the time
        // zone of the machine.
        QTest::newRow("no zone taken as written") << "2024-03-05T23:59:59"
                                                  << "05 Mar 24";
    }
    void formatDate() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(Utils::formatDate(text), expected);
    }
    void formatDateRejects_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("words") << "yesterday";
        // This row and the next two have the right shape but a number out of range. They must be
        // refused, not carried over into the next year, month or day.
        QTest::newRow("month 13") << "2024-13-01";
        QTest::newRow("day 32") << "2024-01-32";
        QTest::newRow("hour 25") << "2024-01-01T25:00:00";
    }
    void formatDateRejects() {
        QFETCH(QString, text);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Utils::formatDate(text));
    }

    void addSpacesToLastElement() {
        // The padding is 75 entities put in front of the last closing tag, so of two paragraphs
        // the second alone gets it. Text without a closing tag comes back unchanged, be it plain
        // words or a lone self-closing tag.
        const QString pad = QStringLiteral("&nbsp;").repeated(75);
        QCOMPARE(Utils::addSpacesToLastElement("no tags at all"), QString("no tags at all"));
        QCOMPARE(Utils::addSpacesToLastElement("<p>a</p><p>b</p>"),
                 QString("<p>a</p><p>b" + pad + "</p>"));
        QCOMPARE(Utils::addSpacesToLastElement("<br/>"), QString("<br/>"));
    }

    void validateEmail_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        const QString invalid = "Please enter a valid email.";
        QTest::newRow("empty") << ""
                               << "Email can't be empty.";
        QTest::newRow("plain") << "student@school.org"
                               << "";
        QTest::newRow("dotted local part") << "first.last@mail.school.org"
                                           << "";
        QTest::newRow("bracketed address") << "a@[192.168.0.1]"
                                           << "";
        QTest::newRow("quoted local part") << "\"john doe\"@school.org"
                                           << "";
        QTest::newRow("one-letter last label") << "a@school.o" << invalid;
        QTest::newRow("double dot") << "a..b@school.org" << invalid;
        QTest::newRow("no at sign") << "school.org" << invalid;
        // In a Perl-style pattern a plain $ also matches before a final line break, so this row
        // makes sure that the text is checked to its very end.
        QTest::newRow("trailing newline") << "a@school.org\n" << invalid;
        QTest::newRow("space inside") << "a b@school.org" << invalid;
    }
    void validateEmail() {
        QFETCH(QString, text);
        QFETCH(QString, message);
        // A valid address gives no message, which value_or() turns into the empty string used in
        // the rows.
        QCOMPARE(Validators::validateEmail(text).value_or(QString()), message);
    }

    void browserOnlyOpensWebAndMail_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("safe");
        QTest::newRow("https") << "https://portal.example/page" << true;
        QTest::newRow("http") << "http://portal.example/page" << true;
        QTest::newRow("mailto") << "mailto:staff@portal.example" << true;
        // The refused rows have schemes that open a local file, run a script or start another
        // program, and the sign-in link of this program is among them.
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("qemi sign-in link") << "qemi://token/abc/" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("custom handler") << "ms-settings:privacy" << false;
    }
    void browserOnlyOpensWebAndMail() {
        QFETCH(QString, url);
        QFETCH(bool, safe);
        QCOMPARE(Utils::isBrowserSafe(QUrl(url)), safe);
    }
};

QEMI_TEST_MAIN(TestUtils)
#include "test_utils.moc"
