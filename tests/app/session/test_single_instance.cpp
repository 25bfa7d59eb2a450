#include "app/platform/single_instance.h"
#include "test_environment.h"

#include <QRegularExpression>
#include <QScopeGuard>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <memory>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace qemi;

// The hand-off of a link to the running client: in process against a listening SingleInstance,
// and between two real processes of the client, where the second start exits.
class TestSingleInstance : public QObject {
    Q_OBJECT

    QString tokenFile() const {
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
               "/qemi/session/user_token";
    }

    static constexpr uid_t kOtherUser = 65534; // nobody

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
        // Cut at the break, it would arrive as the sign-in link of another token ("abc").
        QTest::newRow("a line break arrives escaped, not as a cut link")
            << "qemi://token/abc\r\ndef/"
            << "qemi://token/abc%0D%0Adef/";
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

    // Without a runtime folder that is the user's own there is no socket at all: the link
    // socket never moves to a folder other users share, such as /tmp.
    void noPrivateFolderNoSocket_data() {
        QTest::addColumn<QString>("folder"); // "unset", "other user" or "open"
        QTest::newRow("no runtime folder") << "unset";
        QTest::newRow("owned by another user") << "other user";
        QTest::newRow("open to everyone") << "open";
    }
    void noPrivateFolderNoSocket() {
        QFETCH(QString, folder);
        QTemporaryDir dir;
        const QByteArray previous = qgetenv("XDG_RUNTIME_DIR");
        auto restore = qScopeGuard([&] { qputenv("XDG_RUNTIME_DIR", previous); });
        if (folder == "unset") {
            qunsetenv("XDG_RUNTIME_DIR");
        } else {
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.path()));
        }
        if (folder == "other user") {
            if (getuid() != 0) {
                QSKIP("needs root to hand a folder to another user");
            }
            QVERIFY(::chown(QFile::encodeName(dir.path()).constData(), kOtherUser, kOtherUser) ==
                    0);
        } else if (folder == "open") {
            QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0777) == 0);
        }
        QCOMPARE(SingleInstance::serverName(), QString());
        SingleInstance server;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no folder private to the user"));
        QVERIFY(!server.listen());
        QVERIFY(!SingleInstance::handOff("qemi://token/abc/", 200));
    }

    // A server that another user runs (here: a child process that became "nobody" before it
    // listened, acknowledging whatever arrives as the program does) gets no link.
    void noLinkToAServerOfAnotherUser() {
        if (getuid() != 0) {
            QSKIP("needs root to run a server as another user");
        }
        QTemporaryDir dir;
        QVERIFY(
            QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                  QFileDevice::WriteOther | QFileDevice::ExeOther));
        const QByteArray path = QFile::encodeName(dir.path() + "/links");
        int ready[2];
        int report[2];
        QVERIFY(::pipe(ready) == 0 && ::pipe(report) == 0);
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // Only system calls from here on.
            if (::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0) {
                ::_exit(2);
            }
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            ::strncpy(address.sun_path, path.constData(), sizeof(address.sun_path) - 1);
            if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
                ::listen(fd, 1) != 0) {
                ::_exit(3);
            }
            ::write(ready[1], "r", 1);
            const int peer = ::accept(fd, nullptr, nullptr);
            long received = 0;
            char buffer[256];
            for (ssize_t n; (n = ::read(peer, buffer, sizeof(buffer))) > 0;) {
                if (received == 0) {
                    ::write(peer, "ok\n", 3);
                }
                received += n;
            }
            ::write(report[1], &received, sizeof(received));
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(report[1]);
        char byte = 0;
        QCOMPARE(::read(ready[0], &byte, 1), ssize_t(1)); // the child listens

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("runs as another user"));
        QVERIFY(!SingleInstance::handOffTo(dir.path() + "/links", "qemi://token/secret/", 5000));
        long received = -1;
        QCOMPARE(::read(report[0], &received, sizeof(received)), ssize_t(sizeof(received)));
        QCOMPARE(received, 0L);
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        ::close(ready[0]);
        ::close(report[0]);
    }

    // (That a link after the student pressed "Sign in with your web browser" signs in is shown
    // with the whole window in test_signin.)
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

        // The first instance took the link, and ignored it: the student has not started a
        // sign-in (the sign-in screen alone is none). It logs that without the token.
        QTRY_VERIFY2_WITH_TIMEOUT(firstLog.contains("ignored a sign-in link"), firstLog.constData(),
                                  10000);
        QVERIFY(!QFile::exists(tokenFile()));

        first.terminate();
        QVERIFY(first.waitForFinished(10000));
        firstLog += first.readAll();
        QVERIFY2(!firstLog.contains("handed-over-token"), firstLog.constData());
    }

    // A start whose start-up fails shows its error and stops taking links: a later start runs
    // on its own instead of handing its link to a process without a window.
    void aFailedStartTakesNoLinks() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QEMI_PORTAL_URL",
                   QStringLiteral("http://127.0.0.1:%1").arg(test::closedPort()));
        // A trusted CA file that holds no certificate: the "trust" step fails.
        QTemporaryDir dir;
        QFile empty(dir.path() + "/ca.pem");
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        env.insert("QEMI_CA_FILE", empty.fileName());
        QProcess first;
        first.setProcessEnvironment(env);
        first.setProcessChannelMode(QProcess::MergedChannels);
        QByteArray firstLog;
        connect(&first, &QProcess::readyRead, this, [&]() { firstLog += first.readAll(); });
        first.start(QEMI_CLIENT_BIN, {});
        QVERIFY(first.waitForStarted());
        QTRY_VERIFY2_WITH_TIMEOUT(firstLog.contains("the start-up failed"), firstLog.constData(),
                                  30000);
        // The failed step's log line is the same as ever.
        QVERIFY2(firstLog.contains("runZonedGuarded: no CA certificate could be read"),
                 firstLog.constData());
        QVERIFY(!QFile::exists(SingleInstance::serverName()));
        QVERIFY(!SingleInstance::handOff("qemi://token/lost-token/", 2000));
        // Its window shows the error: the process runs on until the student leaves it.
        QCOMPARE(first.state(), QProcess::Running);

        first.terminate();
        QVERIFY(first.waitForFinished(10000));
    }
};

QEMI_TEST_MAIN(TestSingleInstance)
#include "test_single_instance.moc"
