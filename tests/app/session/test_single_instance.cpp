#include "app/platform/single_instance.h"
#include "test_environment.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QThread>
#include <memory>

using namespace qemi;

// The hand-off of a link to the running client: in process against a listening SingleInstance,
// and between two real processes of the client, where the second start exits.
class TestSingleInstance : public QObject {
    Q_OBJECT

    QString tokenFile() const {
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
               "/qemi/session/user_token";
    }

private slots:
    void inProcessHandOff_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("received"); // empty: an activation, no link
        QTest::newRow("a sign-in link") << "qemi://token/abc/"
                                        << "qemi://token/abc/";
        QTest::newRow("no link: show yourself") << QString() << QString();
        QTest::newRow("text beyond ASCII survives the trip")
            << QString::fromUtf8("qemi://token/\xc3\xa9t\xc3\xa9/")
            << QString::fromUtf8("qemi://token/\xc3\xa9t\xc3\xa9/");
    }

    void inProcessHandOff() {
        QFETCH(QString, link);
        QFETCH(QString, received);
        SingleInstance server;
        QVERIFY(server.listen());
        QSignalSpy links(&server, &SingleInstance::linkReceived);
        QSignalSpy activations(&server, &SingleInstance::activationRequested);

        // handOff blocks until the server acknowledges; the server answers from this thread's
        // event loop, which the wait below runs, so the hand-off runs in a thread of its own.
        bool handedOff = false;
        std::unique_ptr<QThread> client(
            QThread::create([&handedOff, link]() { handedOff = SingleInstance::handOff(link); }));
        client->start();
        QTRY_VERIFY_WITH_TIMEOUT(client->isFinished(), 10000);
        QVERIFY(client->wait());
        QVERIFY(handedOff);
        if (received.isEmpty()) {
            QCOMPARE(activations.size(), 1);
            QVERIFY(links.isEmpty());
        } else {
            QCOMPARE(links.size(), 1);
            QCOMPARE(links.first().first().toString(), received);
            QVERIFY(activations.isEmpty());
        }
    }

    void noServerNoHandOff() { QVERIFY(!SingleInstance::handOff("qemi://token/abc/", 200)); }

    void secondStartHandsItsLinkOver() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // A port that was handed out and closed again: nothing answers there.
        env.insert("QEMI_PORTAL_URL",
                   QStringLiteral("http://127.0.0.1:%1").arg(test::closedPort()));
        QProcess first;
        first.setProcessEnvironment(env);
        first.setProcessChannelMode(QProcess::MergedChannels);
        QByteArray firstLog;
        connect(&first, &QProcess::readyRead, this, [&]() { firstLog += first.readAll(); });
        first.start(QEMI_CLIENT_BIN, {});
        QVERIFY(first.waitForStarted());
        // The first instance takes links once it has looked at its own launch link, which it
        // logs ("no initial uri") after connecting its link handling.
        QTRY_VERIFY2_WITH_TIMEOUT(firstLog.contains("no initial uri"), firstLog.constData(), 30000);
        QVERIFY(QFile::exists(SingleInstance::serverName()));

        QProcess second;
        second.setProcessEnvironment(env);
        QElapsedTimer took;
        took.start();
        second.start(QEMI_CLIENT_BIN, {"qemi://token/handed-over-token/"});
        // The second start exits without opening a window; how long it takes depends on the
        // machine's load, so it is only reported here.
        QVERIFY(second.waitForFinished(30000));
        qInfo("the second start handed its link over and exited after %lld ms",
              static_cast<long long>(took.elapsed()));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);

        // The first instance stored the token (the file store of the tests).
        QTRY_VERIFY2_WITH_TIMEOUT(QFile::exists(tokenFile()), firstLog.constData(), 10000);
        QFile token(tokenFile());
        QVERIFY(token.open(QIODevice::ReadOnly));
        QCOMPARE(token.readAll(), QByteArray("handed-over-token"));

        first.terminate();
        QVERIFY(first.waitForFinished(10000));
        firstLog += first.readAll();
        QVERIFY2(!firstLog.contains("handed-over-token"), firstLog.constData());
    }
};

QEMI_TEST_MAIN(TestSingleInstance)
#include "test_single_instance.moc"
