#include "app/common/events/event_bus.h"
#include "app/common/storage/storage.h"
#include "app/common/util/link_listener.h"
#include "app/common/util/redact.h"
#include "test_environment.h"

#include <QRegularExpression>
#include <QSignalSpy>

using namespace qemi;

class TestLinks : public QObject {
    Q_OBJECT

    QList<AppEvent::Kind> m_events;
    // Handed to the event bus as the owner of the subscription. Declared after m_events, it is
    // destroyed before the list that the callback writes to.
    QObject m_owner;

private slots:
    // QtTest calls this once, ahead of the first init(), so a single subscription serves every
    // test and row.
    void initTestCase() {
        mainAppEventBus().listen(&m_owner, [this](AppEvent::Kind k) { m_events << k; });
    }
    // Runs before every test function and every data row. Events left from an earlier row would
    // break the exact comparisons with m_events; clearing last also drops those that arrive during
    // the reset.
    void init() {
        test::resetAppState();
        m_events.clear();
    }

    void signInLinks_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("stored"); // "-" for nothing
        QTest::newRow("token") << "qemi://token/abc123"
                               << "abc123";
        QTest::newRow("one slash dropped") << "qemi://token/abc123/"
                                           << "abc123";
        QTest::newRow("only the last slash dropped") << "qemi://token/abc123//"
                                                     << "abc123/";
        QTest::newRow("empty token ignored") << "qemi://token/"
                                             << "-";
        // After the prefix only "/" is left; dropping it as the closing slash leaves an empty
        // token, which is refused like the row above.
        QTest::newRow("only a slash ignored") << "qemi://token//"
                                              << "-";
        QTest::newRow("other qemi link ignored") << "qemi://other/abc"
                                                 << "-";
        QTest::newRow("prefix not at start ignored") << "https://x/qemi://token/abc"
                                                     << "-";
        QTest::newRow("upper-case scheme ignored") << "QEMI://token/abc"
                                                   << "-";
        QTest::newRow("empty") << ""
                               << "-";
        // One parser for every way in: the prefix once, one decoding, one closing slash.
        QTest::newRow("escaped bar decoded") << "qemi://token/12%7Cabc/"
                                             << "12|abc";
        // "%25" stands for "%", so "12%257Cabc" becomes "12%7Cabc". A second decoding would turn
        // that into "12|abc", a different token.
        QTest::newRow("decoded only once") << "qemi://token/12%257Cabc/"
                                           << "12%7Cabc";
        QTest::newRow("slash inside the token kept") << "qemi://token/ab/cd/"
                                                     << "ab/cd";
        QTest::newRow("prefix taken once") << "qemi://token/qemi://token/abc/"
                                           << "qemi://token/abc";
        // The limit counts the token alone: 2048 characters pass although the closing slash makes
        // 2049 after the prefix.
        QTest::newRow("longest token")
            << "qemi://token/" + QString(2048, 'a') + "/" << QString(2048, 'a');
        // Not a token a request header can carry.
        QTest::newRow("too long") << "qemi://token/" + QString(2049, 'a') + "/"
                                  << "-";
        // The line break exists only after decoding, so a check of the raw link text alone would
        // miss it.
        QTest::newRow("CR LF, escaped") << "qemi://token/abc%0D%0AX-Injected:%201/"
                                        << "-";
        QTest::newRow("CR LF, raw") << "qemi://token/abc\r\nX-Injected: 1/"
                                    << "-";
        QTest::newRow("space") << "qemi://token/ab%20cd/"
                               << "-";
        QTest::newRow("tab") << "qemi://token/ab\tcd/"
                             << "-";
        QTest::newRow("NUL") << "qemi://token/ab%00cd/"
                             << "-";
        QTest::newRow("DEL") << "qemi://token/ab%7Fcd/"
                             << "-";
        QTest::newRow("beyond ASCII") << "qemi://token/%C3%A9t%C3%A9/"
                                      << "-";
        // One slash remains once the closing one is gone, so this is a token of one character,
        // unlike "only a slash ignored", where nothing remains.
        QTest::newRow("only an escaped slash") << "qemi://token/%2F/"
                                               << "/";
        // A "%" that does not start an escape of two hex digits: the link is not a sign-in link
        // (decoding it anyway made "%0<" the token "<"; the sign_in_link fuzzer's finding).
        QTest::newRow("malformed escape") << "qemi://token/ab%0<cd/"
                                          << "-";
        QTest::newRow("percent at the end") << "qemi://token/abc%"
                                            << "-";
        // A decoded "%" is a valid token character. Decoding again would read "%cd" as another
        // escape.
        QTest::newRow("escaped percent") << "qemi://token/ab%25cd/"
                                         << "ab%cd";
    }
    void signInLinks() {
        QFETCH(QString, link);
        QFETCH(QString, stored);
        LinkListener listener;
        const bool taken = listener.handleIncomingLink(link);
        // Lets queued events arrive before the checks. It matters for refused links too: an empty
        // m_events proves little while an event could still be waiting.
        QCoreApplication::processEvents();
        if (stored == "-") {
            QVERIFY(!taken);
            QCOMPARE(Storage::getValue(), std::nullopt);
            QVERIFY(m_events.isEmpty());
        } else {
            QVERIFY(taken);
            QCOMPARE(Storage::getValue(), std::optional<QString>(stored));
            QCOMPARE(m_events, QList<AppEvent::Kind>{AppEvent::LoginSuccess});
        }
    }

    // Storage keeps the first token, yet each accepted link announces a login, even when its own
    // token is not stored.
    void secondLinkKeepsTheStoredTokenAndFiresAgain() {
        LinkListener listener;
        listener.handleIncomingLink("qemi://token/first/");
        listener.handleIncomingLink("qemi://token/second/");
        QCoreApplication::processEvents();
        QCOMPARE(Storage::getValue(), std::optional<QString>("first"));
        QCOMPARE(m_events, (QList<AppEvent::Kind>{AppEvent::LoginSuccess, AppEvent::LoginSuccess}));
    }

    void gateRefusesLinksOutsideASignIn() {
        LinkListener listener;
        // The gate captures this by reference, so changing it later changes the answer of the gate
        // already installed.
        bool signingIn = false;
        QList<LinkListener::Source> asked;
        listener.setGate([&](LinkListener::Source source) {
            asked << source;
            return signingIn;
        });
        QVERIFY(!listener.handleIncomingLink("qemi://token/planted/"));
        signingIn = true;
        QVERIFY(listener.handleIncomingLink("qemi://token/mine/", LinkListener::Source::Page));
        // Since a stored token is not overwritten, reading "mine" also shows that the refused
        // "planted" was never saved.
        QCOMPARE(Storage::getValue(), std::optional<QString>("mine"));
        // The gate is asked once per link, refused ones included, and a call that names no source
        // counts as Browser. The extra parentheses keep the comma inside the braces from splitting
        // the macro's arguments.
        QCOMPARE(asked, (QList<LinkListener::Source>{LinkListener::Source::Browser,
                                                     LinkListener::Source::Page}));
    }

    // An ignored link is logged, and reported, without any of its token: a token may hold "/",
    // spaces or line breaks.
    void ignoredLinksAreLoggedWithoutTheirToken_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("shown");
        QTest::newRow("slash inside") << "qemi://token/se/cret/"
                                      << "qemi://token/***/";
        QTest::newRow("space inside") << "qemi://token/se cret/"
                                      << "qemi://token/***/";
        QTest::newRow("line break inside") << "qemi://token/se\ncret"
                                           << "qemi://token/***";
        QTest::newRow("other qemi link") << "qemi://other/x"
                                         << "qemi://other/x";
    }
    void ignoredLinksAreLoggedWithoutTheirToken() {
        QFETCH(QString, link);
        QFETCH(QString, shown);
        LinkListener listener;
        // Without this refusal "se/cret" would be accepted as a token and never reach the path for
        // ignored links.
        listener.setGate([](LinkListener::Source) { return false; });
        QSignalSpy ignored(&listener, &LinkListener::linkIgnored);
        // Has to be set before the call. The pattern covers only the wording of the message; how
        // the link is redacted is compared through the signal's argument.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^ignored a .*link"));
        QVERIFY(!listener.handleIncomingLink(link));
        QCOMPARE(ignored.size(), 1);
        QCOMPARE(ignored.first().first().toString(), shown);
        QVERIFY(Storage::getValue() == std::nullopt);
    }

    void redactionCoversTheWholeToken_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("redacted");
        QTest::newRow("slash inside") << "opened qemi://token/12|ab/cd/ now"
                                      << "opened qemi://token/***/ now";
        QTest::newRow("no closing slash") << "opened \"qemi://token/ab/cd\""
                                          << "opened \"qemi://token/***\"";
        // The space ends the first token, whose inner slash is hidden with it; only a slash that
        // closes a link stays visible.
        QTest::newRow("two links") << "qemi://token/a/b qemi://token/c/"
                                   << "qemi://token/*** qemi://token/***/";
        QTest::newRow("end of the line") << "qemi://token/a/b/c"
                                         << "qemi://token/***";
        // A token may hold any visible character: quotes and brackets inside it are redacted
        // with it (the fuzzer's sign_in_link finding), those closing the text around it stay.
        QTest::newRow("quote first") << "opened qemi://token/'ab<cd\"ef/ now"
                                     << "opened qemi://token/***/ now";
        QTest::newRow("quoted link") << "<a href=\"qemi://token/a'b/\">"
                                     << "<a href=\"qemi://token/***/\">";
        // Here the comma ends the token, while the quotes in front of and inside it are hidden.
        QTest::newRow("bearer token with a quote") << "Authorization: Bearer 'ab\"c, next"
                                                   << "Authorization: Bearer ***, next";
        QTest::newRow("bearer token quoted") << "{\"Authorization\": \"Bearer s3cr3t\"}"
                                             << "{\"Authorization\": \"Bearer ***\"}";
    }
    void redactionCoversTheWholeToken() {
        QFETCH(QString, text);
        QFETCH(QString, redacted);
        QCOMPARE(redactSecrets(text), redacted);
    }

    void logsNeverCarryTheToken() {
        QCOMPARE(redactSecrets("got initial uri: qemi://token/s3cr3t/"),
                 QString("got initial uri: qemi://token/***/"));
        QCOMPARE(redactSecrets("Authorization: Bearer s3cr3t"),
                 QString("Authorization: Bearer ***"));
        // The value ends at "&", so the parameters after it stay readable.
        QCOMPARE(redactSecrets("/api/users/files/download?token=abc&x=1"),
                 QString("/api/users/files/download?token=***&x=1"));
        LinkListener listener;
        // What the listener logs, caught for the length of the two calls.
        static QStringList logged;
        // The list is static because a message handler is a plain function pointer, which a
        // capturing lambda cannot become. Static data outlives the call, hence the clearing.
        logged.clear();
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&,
                                      const QString& message) { logged << message; });
        listener.handleInitialUri(QString("qemi://token/s3cr3t/"));
        listener.handleInitialUri(QString("qemi://token/again/")); // once per process
        // Put back before the comparisons, so that QtTest's own handler is in place again if one
        // of them fails.
        qInstallMessageHandler(previous);
        // The launch link is taken once: the second call neither logs nor reads its link.
        QCOMPARE(logged, QStringList{"got initial uri: qemi://token/***/"});
        QCOMPARE(Storage::getValue(), std::nullopt); // the launch link is not a token
    }
};

QEMI_TEST_MAIN(TestLinks)
#include "test_links.moc"
