/*
 * Sends real requests to local servers and checks which addresses DioClient accepts, when it
 * attaches the bearer token and hardware id, and what reaches the log. The fixture starts a portal
 * and signs in before a test body runs; the tests then compare the returned ApiResult with the
 * requests a server recorded. Log lines are gathered in file-wide variables, because a Qt message
 * handler is a plain function with no object to store into. A LogCapture must therefore exist
 * before the requests it is to observe, and two must not overlap.
 */
#include "app/common/rest/dio_client.h"
#include "app/common/rest/endpoints.h"
#include "app/common/util/app_settings.h"
#include "rest_fixture.h"
#include "scripted_server.h"
#include "test_environment.h"

#include <QLoggingCategory>
#include <QMutex>
#include <memory>

using namespace qemi;
using namespace qemi::test;

namespace {

QString path(const char* endpoint) {
    return QString::fromLatin1(endpoint);
}

QStringList g_messages;
QtMessageHandler g_previous = nullptr;

// A null category is stored as an empty prefix. Debug messages are kept but not passed on, so
// switching them on does not flood the test output, while other message types still reach the
// previous handler. g_previous has to be tested because it stays null until qInstallMessageHandler
// has returned.
void collect(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    g_messages.append(QString::fromLatin1(context.category ? context.category : "") + ": " +
                      message);
    if (g_previous && type != QtDebugMsg) {
        g_previous(type, context, message);
    }
}

// Collects every log line while it lives, with the API client's debug lines switched on.
struct LogCapture {
    LogCapture() {
        // The list outlives a capture, so without this lines from an earlier test would be counted
        // again.
        g_messages.clear();
        QLoggingCategory::setFilterRules(QStringLiteral("qemi.rest.debug=true"));
        g_previous = qInstallMessageHandler(collect);
    }
    // QVERIFY and QCOMPARE return from the test function on failure, and this destructor still
    // runs then. That keeps collect from staying installed for later tests. The empty rule string
    // withdraws the debug rule.
    ~LogCapture() {
        qInstallMessageHandler(g_previous);
        QLoggingCategory::setFilterRules(QString());
    }
    QStringList lines() const { return g_messages; }
};

} // namespace

// Where requests may go and what they may carry: plain http only to a loopback host, the
// credentials only to the portal's origin (also across redirects), and no token in any log.
class TestRestSafety : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each data row, so no row sees requests, faults or redirects left
    // by another. If the portal cannot start, the test body is skipped.
    void init() {
        m_fx = std::make_unique<RestFixture>();
        QVERIFY(m_fx->start());
        m_token = m_fx->signIn();
    }
    void cleanup() { m_fx.reset(); }

    void addresses_data();
    void addresses();
    void credentialsOnlyToPortalOrigin();
    void redirects_data();
    void redirects();
    void tokenNeverLogged();

private:
    std::unique_ptr<RestFixture> m_fx;
    // The bearer token signIn returned; the tests expect it in headers and search the log for it.
    QString m_token;
};

void TestRestSafety::addresses_data() {
    QTest::addColumn<QString>("portal");  // the portal setting; empty: the local portal
    QTest::addColumn<QString>("address"); // "<port>" stands for the local portal's port
    QTest::addColumn<bool>("sent");
    // The portal setting names this same host, so the row shows that being the configured portal
    // does not exempt a remote host from the ban on plain http.
    QTest::newRow("plain http portal on another host")
        << "http://portal.example.com"
        << "http://portal.example.com/api/quiz" << false;
    QTest::newRow("plain http to a private address")
        << QString() << "http://10.0.0.5:8080/api/quiz" << false;
    QTest::newRow("another scheme") << QString() << "ftp://127.0.0.1:<port>/api/quiz" << false;
    // A bare path is not completed with the portal's address; callers have to pass a full one.
    QTest::newRow("no host") << QString() << "/api/quiz" << false;
    QTest::newRow("plain http to the loopback address")
        << QString() << "http://127.0.0.1:<port>/api/quiz" << true;
    QTest::newRow("plain http to localhost")
        << QString() << "http://localhost:<port>/api/quiz" << true;
}

void TestRestSafety::addresses() {
    QFETCH(QString, portal);
    QFETCH(QString, address);
    QFETCH(bool, sent);
    if (!portal.isEmpty()) {
        AppSettings::instance().setPortalUrl(portal);
    }
    // The port is known only once the portal is running, so the rows carry a placeholder.
    // Addresses without it pass through unchanged.
    address.replace("<port>", QString::number(m_fx->portal.port()));
    LogCapture log;
    const ApiResult result = waitFor(DioClient().get(address));
    if (sent) {
        QVERIFY2(result.hasResponse(), qPrintable(result.errorText));
        QCOMPARE(m_fx->portal.requests(path(Endpoints::quiz)).size(), 1);
    } else {
        // NotSent with status 0 means the client itself refused. The empty request list also rules
        // out that the request was diverted to the local portal, and the refusal must leave
        // exactly one log line.
        QCOMPARE(int(result.error), int(ApiResult::Error::NotSent));
        QCOMPARE(result.statusCode, 0);
        QVERIFY(m_fx->portal.requests().isEmpty());
        const QStringList lines = log.lines().filter("not sent");
        QCOMPARE(lines.size(), 1);
        QVERIFY(!lines.first().contains(m_token));
    }
}

void TestRestSafety::credentialsOnlyToPortalOrigin() {
    LocalPortal other; // same host, another port: another origin
    QVERIFY(other.listen());
    const ApiResult elsewhere =
        waitFor(DioClient().get(other.baseUrl().toString() + "/appUpdateFile/window/appcast.xml"));
    QCOMPARE(elsewhere.statusCode, 200);
    const QList<RecordedRequest> received = other.requests();
    QCOMPARE(received.size(), 1);
    // The general headers still go to a foreign origin; the two that identify the user and the
    // device are held back.
    QCOMPARE(received.first().header("accept"), QByteArray("application/json"));
    QVERIFY(!received.first().hasHeader("authorization"));
    QVERIFY(!received.first().hasHeader("hardware-id"));

    const ApiResult own = waitFor(DioClient().get(m_fx->address(path(Endpoints::quiz))));
    QVERIFY(own.ok());
    QCOMPARE(m_fx->portal.requests().first().header("authorization"), "Bearer " + m_token.toUtf8());
}

void TestRestSafety::redirects_data() {
    QTest::addColumn<QByteArray>("verb");
    QTest::addColumn<QByteArray>("location"); // "<other>" stands for a second portal's address
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("status");
    // Where the redirect ends: "same" (the scripted portal's /api/final), "other", or "".
    QTest::addColumn<QString>("target");
    QTest::newRow("same origin: followed with credentials")
        << QByteArray("GET") << QByteArray("/api/final") << int(ApiResult::Error::None) << 200
        << "same";
    QTest::newRow("other origin: followed without credentials")
        << QByteArray("GET") << QByteArray("<other>/appUpdateFile/window/appcast.xml")
        << int(ApiResult::Error::None) << 200 << "other";
    QTest::newRow("plain http to another host: not sent")
        << QByteArray("GET") << QByteArray("http://10.1.2.3/api/final")
        << int(ApiResult::Error::NotSent) << 0 << "";
    // A 302 answer to a POST is handed to the caller as it is, so the request body is not sent a
    // second time.
    QTest::newRow("POST is not redirected") << QByteArray("POST") << QByteArray("/api/final")
                                            << int(ApiResult::Error::BadResponse) << 302 << "";
    // The path redirects to itself. The first request plus five followed redirects make six
    // requests, and the sixth 302 comes back as BadResponse.
    QTest::newRow("a loop ends after five redirects")
        << QByteArray("GET") << QByteArray("/api/start") << int(ApiResult::Error::BadResponse)
        << 302 << "";
}

void TestRestSafety::redirects() {
    QFETCH(QByteArray, verb);
    QFETCH(QByteArray, location);
    QFETCH(int, error);
    QFETCH(int, status);
    QFETCH(QString, target);
    ScriptedServer portal;
    QVERIFY(portal.listen());
    // Makes the scripted server the portal's origin, so the token stored during init belongs to
    // it. This has to happen before the request, or its first hop would already count as foreign.
    AppSettings::instance().setPortalUrl(portal.baseUrl());
    LocalPortal other;
    QVERIFY(other.listen());
    location.replace("<other>", other.baseUrl().toString().toUtf8());
    portal.redirect("/api/start", 302, location);
    portal.json("/api/final", R"({"success":true})");

    const QString start = portal.baseUrl() + "/api/start";
    const ApiResult result =
        waitFor(verb == "GET" ? DioClient().get(start) : DioClient().post(start, {{"a", 1}}));
    QCOMPARE(int(result.error), error);
    QCOMPARE(result.statusCode, status);
    const QList<ScriptedServer::Received> seen = portal.received();
    // Whatever happens afterwards, the first hop goes to the portal and must carry the token; the
    // branches below judge the hops after it.
    QVERIFY(seen.first().hasHeader("authorization"));
    if (target == "same") {
        QCOMPARE(seen.size(), 2);
        QCOMPARE(seen.last().path, QByteArray("/api/final"));
        QCOMPARE(seen.last().header("authorization"), "Bearer " + m_token.toUtf8());
        QCOMPARE(seen.last().header("hardware-id"), QByteArray("device-1"));
    } else if (target == "other") {
        // The redirect really was followed, so the missing headers were dropped on the way and not
        // merely absent because nothing arrived.
        QCOMPARE(other.requests().size(), 1);
        QVERIFY(!other.requests().first().hasHeader("authorization"));
        QVERIFY(!other.requests().first().hasHeader("hardware-id"));
    } else if (location == "/api/start") {
        QCOMPARE(seen.size(), 6); // the request and five redirects followed
    } else {
        QCOMPARE(seen.size(), 1);
        QVERIFY(other.requests().isEmpty());
    }
}

// Drives the client through success, a dropped connection, a refused address and an expired
// session, since each may log through a different path. Two secrets are tracked: the bearer token
// from the header and the download token from the query string.
void TestRestSafety::tokenNeverLogged() {
    const QString downloadToken = QStringLiteral("uf-7c1d2e90a4");
    LogCapture log;
    QVERIFY(waitFor(DioClient().get(m_fx->address(path(Endpoints::quiz)))).ok());
    QVERIFY(waitFor(DioClient().getBlob(m_fx->address(path(Endpoints::userFilesDownload)) +
                                        "?token=" + downloadToken))
                .ok());
    m_fx->portal.setFault(path(Endpoints::userFilesDownload), Fault::dropConnection());
    // The result is ignored because only the log matters here, but waitFor is still needed so that
    // the failure has been handled before the lines are read.
    waitFor(DioClient().getBlob(m_fx->address(path(Endpoints::userFilesDownload)) +
                                "?token=" + downloadToken));
    waitFor(DioClient().get("http://portal.example.com/api/users/files/download?token=" +
                            downloadToken));
    m_fx->portal.setFault(path(Endpoints::profile), Fault::sessionExpired());
    waitFor(DioClient().get(m_fx->address(path(Endpoints::profile))));

    const QStringList lines = log.lines();
    // These three checks show that the capture worked and that the interesting lines were written,
    // including one with a masked token. Without them the loop below would also pass on an empty
    // log.
    QVERIFY(!lines.filter("qemi.rest").isEmpty());
    QVERIFY2(!lines.filter("Unauthenticated.").isEmpty(), qPrintable(lines.join('\n')));
    QVERIFY2(!lines.filter("token=***").isEmpty(), qPrintable(lines.join('\n')));
    for (const QString& line : lines) {
        QVERIFY2(!line.contains(m_token), qPrintable(line));
        QVERIFY2(!line.contains(downloadToken), qPrintable(line));
    }
}

QEMI_TEST_MAIN(TestRestSafety)
#include "test_rest_safety.moc"
