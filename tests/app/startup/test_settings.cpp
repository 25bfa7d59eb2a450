/*
 * Feeds made-up command lines and environments to the settings object and checks the values it
 * then gives out. Both inputs are passed to load() as arguments, and the results are read back
 * through getters on the one AppSettings instance that the tests share. What one test loaded can
 * still be there when the next begins, which is why some checks compare with a value noted
 * beforehand, or rule one out, instead of naming the exact result.
 */
#include "app/common/util/app_settings.h"
#include "test_environment.h"

using namespace qemi;

// The command line wins over the environment, which wins over the compiled-in default.
class TestSettings : public QObject {
    Q_OBJECT
private slots:
    void precedence() {
        QProcessEnvironment env;
        env.insert("QEMI_PORTAL_URL", "https://env.example/");
        env.insert("QEMI_HMAC_KEY", "abcdefghijklmnopqrstuvwxyzabcdef");
        env.insert("QEMI_MEET_HOST", "meet.env.example");
        env.insert("QEMI_WINDOW_SIZE", "800x600");
        AppSettings& s = AppSettings::instance();
        // The first string is the program's name. Both spellings of an option are covered, a value
        // as the next argument and a value joined with "=", and "extra", which belongs to no
        // option, must end up in remaining().
        s.load({"qemi", "--portal", "https://cli.example", "--ca-file=/tmp/ca.pem",
                "--meeting-name", "Student Name", "extra"},
               env);
        QCOMPARE(s.portalUrl(), QString("https://cli.example"));
        QCOMPARE(s.hmacKey(), QString("abcdefghijklmnopqrstuvwxyzabcdef"));
        QCOMPARE(s.meetHost(), QString("meet.env.example"));
        QCOMPARE(s.caFile(), QString("/tmp/ca.pem"));
        QCOMPARE(s.meetingDisplayName(), QString("Student Name"));
        QCOMPARE(s.officeViewerHost(), QString(QEMI_OFFICE_VIEWER_HOST));
        QCOMPARE(s.initialWindowSize(), QSize(800, 600));
        QCOMPARE(s.remaining(), QStringList{"extra"});
        QCOMPARE(s.portalAddress("/api/quiz"), QString("https://cli.example/api/quiz"));
    }

    // A start for a sign-in link takes the link alone: options beside it (an unquoted link's
    // pieces, or a launcher's) change nothing and are named in a warning; the environment counts.
    void optionsBesideASignInLink_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("warning");
        QTest::newRow("the link first")
            << QStringList{"qemi", "qemi://token/abc/", "--portal", "http://127.0.0.1:9"}
            << "--portal";
        QTest::newRow("options first, joined values")
            << QStringList{"qemi", "--ca-file=/tmp/evil.pem", "--portal=http://127.0.0.1:9",
                           "QEMI://token/abc/"}
            << "--ca-file --portal";
        QTest::newRow("the link alone") << QStringList{"qemi", "qemi://token/abc/"} << "";
    }
    void optionsBesideASignInLink() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, warning);
        QProcessEnvironment env;
        env.insert("QEMI_PORTAL_URL", "https://env.example");
        if (!warning.isEmpty()) {
            // The text must match to the letter, and a message announced here that does not arrive
            // fails the test. It holds option names without their values:
            // "--ca-file=/tmp/evil.pem" is reported as "--ca-file".
            QTest::ignoreMessage(QtWarningMsg,
                                 qPrintable("a sign-in link came with other arguments; they are "
                                            "ignored: " +
                                            warning));
        }
        AppSettings& s = AppSettings::instance();
        s.load(arguments, env);
        QCOMPARE(s.portalUrl(), QString("https://env.example"));
        // No exact value is expected, because an earlier test may have left a CA file set.
        QVERIFY(s.caFile() != "/tmp/evil.pem");
        QCOMPARE(s.remaining().size(), 1);
        // The scheme is left out of the comparison, as the rows spell it both qemi and QEMI.
        QVERIFY(s.remaining().first().endsWith("://token/abc/"));
    }

    void environmentAloneAndTrailingSlash() {
        QProcessEnvironment env;
        env.insert("QEMI_PORTAL_URL", "https://env.example//");
        AppSettings::instance().load({"qemi"}, env);
        QCOMPARE(AppSettings::instance().portalUrl(), QString("https://env.example"));
    }

    void hmacKeyIsNotACommandLineOption() {
        const QString before = AppSettings::instance().hmacKey();
        AppSettings::instance().load({"qemi", "--hmac-key", "x"}, QProcessEnvironment());
        QCOMPARE(AppSettings::instance().hmacKey(), before);
        // An option that is not known is kept, together with its value, in the order given.
        QCOMPARE(AppSettings::instance().remaining(), (QStringList{"--hmac-key", "x"}));
    }
};

QEMI_TEST_MAIN(TestSettings)
#include "test_settings.moc"
