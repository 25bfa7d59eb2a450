/*
 * Runs the portal executable as a child process and judges it from outside, by its output, its
 * exit code and its HTTP answers. Tests that expect a working portal go through start(), which
 * launches the program, reads its first line and hands back the address that a PortalClient then
 * talks to. The refusal test launches the program itself, because it waits for an exit and not for
 * a line. The child is held in m_process, which cleanup() stops and clears after each test.
 */
#include "local_portal.h"
#include "local_portal_paths.h"
#include "portal_client.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QTest>

// The local-portal program: its one line on start, its options and the key from the environment.
class TestPortalProgram : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void printsAddressOnceListening();
    void servesHttpsWithGivenCertificate();
    void takesHmacKeyFromEnvironment();
    void refusesIncompleteOptions_data();
    void refusesIncompleteOptions();

private:
    // Starts the program and returns the address from its line, or an empty URL.
    QUrl start(const QStringList& arguments, const QProcessEnvironment& environment = {});

    std::unique_ptr<QProcess> m_process;
};

// An empty environment lets the child inherit the one of this process; a given one replaces it
// whole. A failed start, a missing line and an unexpected line all come back as an empty URL, so
// callers have to check its scheme or validity before they use it.
QUrl TestPortalProgram::start(const QStringList& arguments,
                              const QProcessEnvironment& environment) {
    m_process = std::make_unique<QProcess>();
    if (!environment.isEmpty())
        m_process->setProcessEnvironment(environment);
    m_process->start(QStringLiteral(QEMI_LOCAL_PORTAL_EXECUTABLE), arguments);
    if (!m_process->waitForStarted(5000))
        return {};
    // Output can arrive in pieces, so this waits until a full line is buffered. It also stops when
    // the child exits or stays silent for 10 seconds; readLine() then gives what is there, and the
    // pattern rejects it for want of a newline.
    while (!m_process->canReadLine() && m_process->waitForReadyRead(10000)) {
    }
    const QString line = QString::fromUtf8(m_process->readLine());
    static const QRegularExpression pattern(
        QStringLiteral("^QEMI local portal listening on (https?://127\\.0\\.0\\.1:(\\d+))\\n$"));
    const auto match = pattern.match(line);
    // Port 0 asks the system for a free port, so the line has to name the port really bound: an
    // address ending in ":0" fits the pattern and is still refused here.
    if (!match.hasMatch() || match.captured(2).toInt() == 0) {
        qWarning() << "unexpected first line" << line << m_process->readAllStandardError();
        return {};
    }
    return QUrl(match.captured(1));
}

void TestPortalProgram::cleanup() {
    // Also reached after a failed check, when the portal is still running. Waiting for the end
    // means the QProcess is not destroyed over a live child.
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(5000);
    }
    m_process.reset();
}

void TestPortalProgram::printsAddressOnceListening() {
    const QUrl base = start({"--port", "0"});
    QCOMPARE(base.scheme(), QStringLiteral("http"));

    PortalClient client(base);
    // There is no retry: the first request after the line must already be answered, or the line
    // could not serve as a start signal.
    QCOMPARE(client.get("/api/profile").status, 401);
    const QString token = client.postJson("/__test/token", {}).json()["token"].toString();
    const PortalReply profile = client.get("/api/profile", apiHeaders(token));
    QCOMPARE(profile.status, 200);
    QCOMPARE(profile.value("data.welcome_video").toString(),
             base.toString() + "/media/welcome/welcome.mp4");
    QVERIFY(m_process->readAllStandardOutput().isEmpty()); // one line, nothing more
}

void TestPortalProgram::servesHttpsWithGivenCertificate() {
    const QString certs = LocalPortal::defaultCertDir();
    const QUrl base =
        start({"--port", "0", "--cert", certs + "/server.pem", "--key", certs + "/server.key"});
    QCOMPARE(base.scheme(), QStringLiteral("https"));

    PortalClient client(base);
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.addCaCertificates(QSslCertificate::fromPath(certs + "/ca.pem"));
    client.setSslConfiguration(ssl);
    const PortalReply reply = client.get("/api/profile");
    // This error means that the handshake succeeded and the portal answered over HTTPS; an
    // untrusted certificate would end in a handshake error with no status to compare.
    QCOMPARE(reply.error, QNetworkReply::AuthenticationRequiredError);
    QCOMPARE(reply.status, 401);
}

void TestPortalProgram::takesHmacKeyFromEnvironment() {
    const QByteArray key = "abcdefghijklmnopqrstuvwxyzabcdef";
    // Starts from a copy of the current environment because the child gets exactly this set: with
    // the key alone it would lose variables such as its search paths.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QEMI_HMAC_KEY"), QString::fromLatin1(key));
    const QUrl base = start({"--port", "0"}, environment);
    QVERIFY(base.isValid());

    PortalClient client(base);
    const QString token = client.postJson("/__test/token", {}).json()["token"].toString();
    Headers withKey = signedMediaHeaders(token, key);
    // Asks for the first 16 bytes, so success shows as 206 and not 200.
    withKey.append(Header{"Range", "bytes=0-15"});
    QCOMPARE(client.get("/media/lectures/lecture-360p.mp4", withKey).status, 206);
    // The same token signed with the built-in key must now fail, which shows that the key from the
    // environment replaces the default and is not accepted beside it.
    QCOMPARE(client
                 .get("/media/lectures/lecture-360p.mp4",
                      signedMediaHeaders(token, LocalPortal::defaultHmacKey()))
                 .status,
             403);
}

void TestPortalProgram::refusesIncompleteOptions_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("certificate without key")
        << QStringList{"--cert", LocalPortal::defaultCertDir() + "/server.pem"};
    // Ports end at 65535, so 70000 is a number that parses but cannot be used.
    QTest::newRow("port out of range") << QStringList{"--port", "70000"};
    QTest::newRow("missing certificate file")
        << QStringList{"--cert", "/nonexistent.pem", "--key", "/nonexistent.key"};
}

void TestPortalProgram::refusesIncompleteOptions() {
    QFETCH(QStringList, arguments);
    m_process = std::make_unique<QProcess>();
    m_process->start(QStringLiteral(QEMI_LOCAL_PORTAL_EXECUTABLE), arguments);
    // A program that wrongly accepted the options would keep serving, so this wait would time out
    // and fail the test, leaving the child to cleanup().
    QVERIFY(m_process->waitForFinished(10000));
    QVERIFY(m_process->exitCode() != 0);
    QVERIFY(m_process->readAllStandardOutput().isEmpty());
    QVERIFY(!m_process->readAllStandardError().isEmpty());
}

QTEST_GUILESS_MAIN(TestPortalProgram)
#include "test_portal_program.moc"
