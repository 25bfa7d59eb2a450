/*
 * Drives an in-process portal over HTTP and compares its answers with the state it reports
 * directly. For each test or data row, init() builds a new portal and client, so tokens and the
 * registered device never carry over. The portal takes the time from m_now, which lets a test end
 * a session by moving that value. A request has to pass two checks: a bad session is answered with
 * 401, and a valid session from the wrong device, or from none, with 403.
 */
#include "local_portal.h"
#include "portal_client.h"

#include <QRegularExpression>
#include <QTest>

// Sessions and the device check: who the portal lets in, and with what answer it turns others away.
class TestPortalSessions : public QObject {
    Q_OBJECT

private slots:
    void init();
    void refusesRequestsWithoutValidSession_data();
    void refusesRequestsWithoutValidSession();
    void sessionEndsWhenItsTimeIsUp();
    void registersFirstDeviceAndRefusesOthers();
    void signInPageEndsWithLinkCarryingFreshToken_data();
    void signInPageEndsWithLinkCarryingFreshToken();

private:
    std::unique_ptr<LocalPortal> m_portal;
    std::unique_ptr<PortalClient> m_client;
    QDateTime m_now;
};

void TestPortalSessions::init() {
    m_now = QDateTime(QDate(2024, 3, 4), QTime(10, 0));
    m_portal = std::make_unique<LocalPortal>();
    // The lambda reads m_now on each call, so a later assignment to the member moves the portal's
    // time at once. It is set before any token is issued, so token lifetimes count from this
    // clock.
    m_portal->setClock([this] { return m_now; });
    QVERIFY(m_portal->listen());
    m_client = std::make_unique<PortalClient>(m_portal->baseUrl());
}

void TestPortalSessions::refusesRequestsWithoutValidSession_data() {
    QTest::addColumn<QByteArray>("authorization");
    // The null array stands for sending no Authorization header at all, unlike "Bearer ", which
    // sends one with nothing after the scheme.
    QTest::newRow("no header") << QByteArray();
    QTest::newRow("unknown token") << QByteArray("Bearer not-a-token");
    QTest::newRow("empty bearer") << QByteArray("Bearer ");
    // Placeholders are used because tokens exist only once the test body runs. This row gets a
    // valid token, so the scheme alone is at fault.
    QTest::newRow("other scheme") << QByteArray("Token %1");
    QTest::newRow("expired token") << QByteArray("Bearer %expired");
}

void TestPortalSessions::refusesRequestsWithoutValidSession() {
    QFETCH(QByteArray, authorization);
    const QString valid = m_portal->issueToken();
    const QString expired = m_portal->issueToken();
    m_portal->expireToken(expired);
    authorization.replace("%1", valid.toUtf8()).replace("%expired", expired.toUtf8());

    // A device is named in each row, so the refusal can't come from a missing one, and the last
    // check shows that the portal did not register it.
    Headers headers{{"Hardware-Id", "device-1"}};
    if (!authorization.isNull())
        headers.append(Header{"Authorization", authorization});
    const PortalReply reply = m_client->get("/api/quiz", headers);

    QCOMPARE(reply.status, 401);
    QCOMPARE(reply.json(), (QJsonObject{{"success", false}, {"message", "Unauthenticated."}}));
    QVERIFY(!m_portal->hasRegisteredDevice()); // a refused request registers nothing
}

void TestPortalSessions::sessionEndsWhenItsTimeIsUp() {
    const QString token = m_portal->issueToken();
    QCOMPARE(m_client->get("/api/profile", apiHeaders(token)).status, 200);
    // The first request proved the token good, so the 401 after a jump of 31 days comes from the
    // session's age alone.
    m_now = m_now.addDays(31);
    QCOMPARE(m_client->get("/api/profile", apiHeaders(token)).status, 401);
    QVERIFY(!m_portal->isTokenValid(token));
}

void TestPortalSessions::registersFirstDeviceAndRefusesOthers() {
    const QString token = m_portal->issueToken();
    // Nothing registers the device beforehand: the first accepted request does it, taking the name
    // from its headers.
    QCOMPARE(m_client->get("/api/profile", apiHeaders(token, "PC-ONE")).status, 200);
    QCOMPARE(m_portal->registeredHardwareId(), QStringLiteral("PC-ONE"));

    // The token is the same and still valid, so the answer is 403 with a reason and not the 401 of
    // a lost session.
    const PortalReply other = m_client->get("/api/categories", apiHeaders(token, "PC-TWO"));
    QCOMPARE(other.status, 403);
    QCOMPARE(other.json(),
             (QJsonObject{{"success", false},
                          {"message", "This account is registered on another device."},
                          {"reason", "INVALID_DEVICE"}}));
    // Leaving the device header out must not be a way round the check: it counts as a wrong
    // device.
    const Headers noDevice{Header{"Authorization", "Bearer " + token.toUtf8()}};
    QCOMPARE(m_client->get("/api/categories", noDevice).status, 403);

    // The registered device keeps working; after a reset the next device seen is the one.
    QCOMPARE(m_client->get("/api/categories", apiHeaders(token, "PC-ONE")).status, 200);
    m_portal->resetDevice();
    // The token survives the reset, and the roles swap: PC-TWO is now registered by its request
    // and PC-ONE gets the 403.
    QCOMPARE(m_client->get("/api/categories", apiHeaders(token, "PC-TWO")).status, 200);
    QCOMPARE(m_client->get("/api/categories", apiHeaders(token, "PC-ONE")).status, 403);
    QCOMPARE(m_client->get("/api/profile", apiHeaders(token, "PC-TWO"))
                 .value("data.data.hardware_id")
                 .toString(),
             QStringLiteral("PC-TWO"));
}

void TestPortalSessions::signInPageEndsWithLinkCarryingFreshToken_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("scripted");
    QTest::newRow("button") << QString() << false;
    QTest::newRow("scripted redirect") << QStringLiteral("?auto=1") << true;
}

// Loads the page twice, takes the token out of the first page's link and uses it as a bearer
// token, so the link is proved to carry a working session and not just text of the right shape.
void TestPortalSessions::signInPageEndsWithLinkCarryingFreshToken() {
    QFETCH(QString, query);
    QFETCH(bool, scripted);
    const PortalReply first = m_client->get("/auth/google" + query);
    const PortalReply second = m_client->get("/auth/google" + query);
    QCOMPARE(first.status, 200);
    QVERIFY(first.header("Content-Type").startsWith("text/html"));

    // The group admits only letters, digits, "_" and "-", so a token that needed escaping within
    // the URL would not match.
    static const QRegularExpression link(
        QStringLiteral("<a id=\"continue\"[^>]*href=\"qemi://token/([A-Za-z0-9_-]+)/\""));
    const auto match = link.match(QString::fromUtf8(first.body));
    QVERIFY2(match.hasMatch(), first.body.constData());
    const QString token = match.captured(1);
    QVERIFY(m_portal->isTokenValid(token));
    QVERIFY(!second.body.contains(token.toUtf8())); // every visit mints its own token
    // The link is required in both variants; the script is the one difference, present with
    // "?auto=1" and absent without it.
    QCOMPARE(first.body.contains("window.location.href"), scripted);
    QCOMPARE(m_client->get("/api/profile", apiHeaders(token)).status, 200);
}

QTEST_GUILESS_MAIN(TestPortalSessions)
#include "test_portal_sessions.moc"
