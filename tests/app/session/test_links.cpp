#include "app/common/events/event_bus.h"
#include "app/common/storage/storage.h"
#include "app/common/util/link_listener.h"
#include "app/common/util/redact.h"
#include "test_environment.h"

using namespace qemi;

class TestLinks : public QObject {
    Q_OBJECT

    QList<AppEvent::Kind> m_events;
    QObject m_owner;

private slots:
    void initTestCase() {
        mainAppEventBus().listen(&m_owner, [this](AppEvent::Kind k) { m_events << k; });
    }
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
    }
    void signInLinks() {
        QFETCH(QString, link);
        QFETCH(QString, stored);
        LinkListener listener;
        const bool taken = listener.handleIncomingLink(link);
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
        bool signingIn = false;
        listener.setGate([&] { return signingIn; });
        QVERIFY(!listener.handleIncomingLink("qemi://token/planted/"));
        signingIn = true;
        QVERIFY(listener.handleIncomingLink("qemi://token/mine/"));
        QCOMPARE(Storage::getValue(), std::optional<QString>("mine"));
    }

    void logsNeverCarryTheToken() {
        QCOMPARE(redactSecrets("got initial uri: qemi://token/s3cr3t/"),
                 QString("got initial uri: qemi://token/***/"));
        QCOMPARE(redactSecrets("Authorization: Bearer s3cr3t"),
                 QString("Authorization: Bearer ***"));
        QCOMPARE(redactSecrets("/api/users/files/download?token=abc&x=1"),
                 QString("/api/users/files/download?token=***&x=1"));
        LinkListener listener;
        QTest::ignoreMessage(QtInfoMsg, "got initial uri: qemi://token/***/");
        listener.handleInitialUri(QString("qemi://token/s3cr3t/"));
        listener.handleInitialUri(QString("qemi://token/again/")); // once per process
        QCOMPARE(Storage::getValue(), std::nullopt);               // the launch link is not a token
    }
};

QEMI_TEST_MAIN(TestLinks)
#include "test_links.moc"
