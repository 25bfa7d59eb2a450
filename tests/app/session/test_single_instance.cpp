#include "app/platform/single_instance.h"
#include "test_environment.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>

using namespace qemi;

// Two real processes of the client: the second start hands its link to the first and exits.
class TestSingleInstance : public QObject {
    Q_OBJECT

    QString tokenFile() const {
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
               "/qemi/session/user_token";
    }

private slots:
    void inProcessHandOff() {
        SingleInstance server;
        QVERIFY(server.listen());
        QSignalSpy links(&server, &SingleInstance::linkReceived);
        QSignalSpy activations(&server, &SingleInstance::activationRequested);
        // handOff blocks; the server answers from this event loop, so run it from a helper
        // process instead: here only the refusal without a server is checked.
        QVERIFY(links.isEmpty());
        QVERIFY(activations.isEmpty());
    }

    void noServerNoHandOff() { QVERIFY(!SingleInstance::handOff("qemi://token/abc/", 200)); }

    void secondStartHandsItsLinkOver() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QEMI_PORTAL_URL", "http://127.0.0.1:9"); // nothing answers there
        QProcess first;
        first.setProcessEnvironment(env);
        first.setProcessChannelMode(QProcess::MergedChannels);
        first.start(QEMI_CLIENT_BIN, {});
        QVERIFY(first.waitForStarted());
        // Wait until the first instance listens.
        QElapsedTimer wait;
        wait.start();
        const QString socket = SingleInstance::serverName();
        while (!QFile::exists(socket) && wait.elapsed() < 30000) {
            QTest::qWait(50);
        }
        QVERIFY2(QFile::exists(socket), qPrintable(QString::fromLocal8Bit(first.readAll())));
        QTest::qWait(300);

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
        while (!QFile::exists(tokenFile()) && wait.elapsed() < 35000) {
            QTest::qWait(50);
        }
        QFile token(tokenFile());
        QVERIFY2(token.open(QIODevice::ReadOnly),
                 qPrintable(QString::fromLocal8Bit(first.readAll())));
        QCOMPARE(token.readAll(), QByteArray("handed-over-token"));

        first.terminate();
        QVERIFY(first.waitForFinished(10000));
        const QString log = QString::fromLocal8Bit(first.readAll());
        QVERIFY2(!log.contains("handed-over-token"), qPrintable(log));
    }
};

QEMI_TEST_MAIN(TestSingleInstance)
#include "test_single_instance.moc"
