/*
 * Writes messages of the different kinds with line(), reads them back with read(), and hands
 * read() malformed lines it has to refuse. Most cases are table rows: Qt Test runs a slot once per
 * row of the _data slot of the same name. Cases whose result differs from their input, such as
 * replaced line breaks and dropped names, have slots of their own.
 */
#include "app/platform/page_process_messages.h"

#include <QTest>

using namespace qemi;
using Kind = PageProcessMessage::Kind;

// Lets a whole message be a column of the test table and be fetched again with QFETCH. The macro
// has to stand at file scope, outside any namespace.
Q_DECLARE_METATYPE(PageProcessMessage)

// The lines between the program's window and a page's own process: every message reads back as
// it was written, texts cannot break a line, and nothing else counts as a message.
class TestPageProcessMessages : public QObject {
    Q_OBJECT

private slots:
    void roundTrip_data() {
        QTest::addColumn<PageProcessMessage>("message");
        QTest::newRow("ready") << PageProcessMessage::ready();
        QTest::newRow("loaded") << PageProcessMessage::loaded();
        QTest::newRow("error") << PageProcessMessage::error("render_process_killed",
                                                            "The web page's process ended.");
        // An empty text still takes its place in the line: the same error without that last field
        // is refused in notMessages_data.
        QTest::newRow("error, no text") << PageProcessMessage::error("code", "");
        // The escape %7C and the bar must come back as they are, neither decoded nor taken for a
        // separator.
        QTest::newRow("link") << PageProcessMessage::link("qemi://token/4|Ab%7Cc/");
        QTest::newRow("link, accents") << PageProcessMessage::link("qemi://token/Zoë/");
        QTest::newRow("geometry") << PageProcessMessage::place(QRect(0, 44, 1280, 756));
        // A position may be negative and a size may be zero; only a negative size is refused.
        QTest::newRow("geometry, off the window")
            << PageProcessMessage::place(QRect(-1280, -3, 500, 0));
        QTest::newRow("shown") << PageProcessMessage::show(true);
        QTest::newRow("hidden") << PageProcessMessage::show(false);
        // Values may hold &, %, quotes, accents or nothing at all. Only a name without a value
        // field makes the line invalid.
        QTest::newRow("setup") << PageProcessMessage::setup(
            {{"address", "https://127.0.0.1:8443/meeting/j/8?pwd=a%26b&uname%3DQEMI%20Student"},
             {"participant", "Zoë O'Brien - QEMI-24-0117"},
             {"offer", "false"},
             {"windowWidth", "1280"},
             {"empty", ""}});
        QTest::newRow("console") << PageProcessMessage::console("qemi: shown");
        QTest::newRow("console, empty") << PageProcessMessage::console("");
        QTest::newRow("load failed") << PageProcessMessage::loadFailed(-102, "net::ERR_REFUSED");
        QTest::newRow("load failed, HTTP") << PageProcessMessage::loadFailed(404, "");
        QTest::newRow("action") << PageProcessMessage::action("openInBrowser");
    }
    void roundTrip() {
        QFETCH(PageProcessMessage, message);
        const QByteArray line = message.line();
        // One line break, at the very end: whoever splits the stream at line breaks gets exactly
        // one whole message.
        QVERIFY(line.endsWith('\n'));
        QCOMPARE(line.count('\n'), 1);
        const std::optional<PageProcessMessage> back = PageProcessMessage::read(line);
        QVERIFY(back);
        // All fields are compared, also those this kind does not use, so a value read into the
        // wrong field shows up.
        QCOMPARE(int(back->kind), int(message.kind));
        QCOMPARE(back->code, message.code);
        QCOMPARE(back->text, message.text);
        QCOMPARE(back->geometry, message.geometry);
        QCOMPARE(back->visible, message.visible);
        QCOMPARE(back->values, message.values);
        // Read without its line break too (the last line before the end of the output).
        QVERIFY(PageProcessMessage::read(QByteArray(line).chopped(1)));
    }

    // A text with line breaks or tabs in it stays one message of one line.
    void textsCannotBreakTheLine() {
        // Each tab, line feed or carriage return becomes one space, which is why "two\r\tend"
        // comes back with two spaces before "end".
        const QByteArray line =
            PageProcessMessage::error("crashed\tcode", "line one\nline two\r\tend").line();
        QCOMPARE(line.count('\n'), 1);
        const auto back = PageProcessMessage::read(line);
        QVERIFY(back);
        QCOMPARE(back->code, QString("crashed code"));
        QCOMPARE(back->text, QString("line one line two  end"));
        const auto link =
            PageProcessMessage::read(PageProcessMessage::link("qemi://token/a\nready\tb/").line());
        QVERIFY(link);
        QCOMPARE(int(link->kind), int(Kind::Link));
        QCOMPARE(link->text, QString("qemi://token/a ready b/"));
    }

    // Each row breaks a rule of the format, and read() must answer with an empty optional.
    void notMessages_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("empty") << QByteArray("\n");
        QTest::newRow("unknown") << QByteArray("quit\n");
        QTest::newRow("case") << QByteArray("Ready\n");
        QTest::newRow("ready with a field") << QByteArray("ready\tnow\n");
        QTest::newRow("error without its text") << QByteArray("error\tcode\n");
        // Unlike the text, the code of an error may not be empty.
        QTest::newRow("error without a code") << QByteArray("error\t\ttext\n");
        QTest::newRow("link without a link") << QByteArray("link\t\n");
        QTest::newRow("link with two") << QByteArray("link\ta\tb\n");
        QTest::newRow("geometry, a field short") << QByteArray("geometry\t1\t2\t3\n");
        QTest::newRow("geometry, not a number") << QByteArray("geometry\t1\t2\tx\t4\n");
        QTest::newRow("geometry, negative size") << QByteArray("geometry\t1\t2\t-3\t4\n");
        // 99999999 fits an int, so this row needs a limit on coordinates in read() itself; the
        // next row's 99999999999 is too large for an int.
        QTest::newRow("geometry, far out") << QByteArray("geometry\t1\t99999999\t3\t4\n");
        QTest::newRow("geometry, beyond int") << QByteArray("geometry\t1\t2\t3\t99999999999\n");
        QTest::newRow("visible, not 0 or 1") << QByteArray("visible\t2\n");
        QTest::newRow("visible, no value") << QByteArray("visible\n");
        QTest::newRow("setup without values") << QByteArray("setup\n");
        QTest::newRow("setup, a name without its value") << QByteArray("setup\ta\t1\tb\n");
        QTest::newRow("setup, a name not of letters") << QByteArray("setup\ta b\t1\n");
        QTest::newRow("setup, an empty name") << QByteArray("setup\t\t1\n");
        // The values are kept by name, so a repeated name could hold only one of its two values;
        // the whole line is refused instead.
        QTest::newRow("setup, a name twice") << QByteArray("setup\ta\t1\ta\t2\n");
        QTest::newRow("console with two") << QByteArray("console\ta\tb\n");
        QTest::newRow("load failed, not a number") << QByteArray("loadFailed\tx\ttext\n");
        // A lenient number parser would take "01" as 1; only the plain spelling counts.
        QTest::newRow("load failed, leading zero") << QByteArray("loadFailed\t01\ttext\n");
        QTest::newRow("load failed, without text") << QByteArray("loadFailed\t-3\n");
        QTest::newRow("action, not letters") << QByteArray("action\topen-in-browser\n");
        QTest::newRow("action, none") << QByteArray("action\t\n");
        // With "link" and its tab in front, the line is at least five bytes over the limit,
        // whether or not the line break is counted.
        QTest::newRow("too long") << QByteArray(
            "link\t" + QByteArray(PageProcessMessage::kMaxLine, 'a') + "\n");
    }
    // A setup leaves out what cannot be named in a line, and its values cannot break it.
    void setupValues() {
        // The names "bad name" and "" are dropped when the message is built, before line() is
        // called, while a troublesome value is kept and has its tab and line break replaced by
        // spaces.
        const PageProcessMessage setup = PageProcessMessage::setup(
            {{"address", "https://a/\tready\nx"}, {"bad name", "1"}, {"", "2"}});
        QCOMPARE(setup.values.keys(), QList<QString>{"address"});
        const QByteArray line = setup.line();
        QCOMPARE(line.count('\n'), 1);
        const auto back = PageProcessMessage::read(line);
        QVERIFY(back);
        QCOMPARE(back->values.value("address"), QString("https://a/ ready x"));
        // action() does not drop a bad name as setup() does: the space still gets into the line,
        // and read() is what refuses it.
        QVERIFY(!PageProcessMessage::read(PageProcessMessage::action("open in").line()));
    }

    void notMessages() {
        QFETCH(QByteArray, line);
        QVERIFY(!PageProcessMessage::read(line));
    }
};

// Needs no display: only byte arrays, strings and rectangles are handled.
QTEST_GUILESS_MAIN(TestPageProcessMessages)
#include "test_page_process_messages.moc"
