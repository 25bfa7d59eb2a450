/*
 * Sets faults on a local portal and checks what a client then receives: other statuses, altered
 * bodies, late or held answers and cut connections. init() runs before each test function and each
 * data row and builds a new portal, client and token, so faults and recorded requests do not carry
 * over. Most tests set faults by path on the portal object itself; the last one works through the
 * /__test/ paths over HTTP. Where a test sets a second fault on the same path, it expects that one
 * to replace the first.
 */
#include "local_portal.h"
#include "portal_client.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QTimer>

// Lets a Fault travel in a QVariant, which addColumn and QFETCH need.
Q_DECLARE_METATYPE(Fault)

// Faults on demand: each mode as a client meets it, and the controls that set them over HTTP.
class TestPortalFaults : public QObject {
    Q_OBJECT

private slots:
    void init();
    void playsEachFaultMode_data();
    void playsEachFaultMode();
    void setsValuesOfBody();
    void delaysAnswer();
    void holdsAnswerUntilReleased();
    void dropsConnectionMidBody();
    void faultLastsGivenNumberOfRequests();
    void prefixFaultCoversPathsBelowIt();
    void refusalsDoNotRunEndpoint();
    void controlsOverHttp();

private:
    std::unique_ptr<LocalPortal> m_portal;
    std::unique_ptr<PortalClient> m_client;
    QString m_token;
};

// The base URL is read only once the portal listens. If a check here fails, Qt Test skips the test
// function that would follow.
void TestPortalFaults::init() {
    m_portal = std::make_unique<LocalPortal>();
    QVERIFY(m_portal->listen());
    m_client = std::make_unique<PortalClient>(m_portal->baseUrl());
    m_token = m_portal->issueToken();
}

void TestPortalFaults::playsEachFaultMode_data() {
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("expected"); // the body, or "*" + a key that must be gone
    // Bodies are compared byte for byte, so key order and spacing in these literals matter.
    QTest::newRow("error status") << Fault::httpStatus(500) << 500
                                  << QByteArray(
                                         R"({"message":"Internal Server Error","success":false})");
    // An empty expectation means that the body is not compared; the test only requires its data
    // object to be there still.
    QTest::newRow("success status kept body") << Fault::httpStatus(202) << 202 << QByteArray();
    QTest::newRow("expired session")
        << Fault::sessionExpired() << 401
        << QByteArray(R"({"message":"Unauthenticated.","success":false})");
    QTest::newRow("wrong device")
        << Fault::wrongDevice() << 403
        << QByteArray(R"({"message":"This account is registered on another device.",)"
                      R"("reason":"INVALID_DEVICE","success":false})");
    QTest::newRow("replaced body")
        << Fault::replaceBody(R"({"success":true})") << 200 << QByteArray(R"({"success":true})");
    QTest::newRow("missing data") << Fault::withoutKey("data") << 200 << QByteArray("*data");
    QTest::newRow("missing nested key")
        << Fault::withoutKey("data.data.verify") << 200 << QByteArray("*data.data.verify");
}

void TestPortalFaults::playsEachFaultMode() {
    QFETCH(Fault, fault);
    QFETCH(int, status);
    QFETCH(QByteArray, expected);
    m_portal->setFault("/api/profile", fault);
    const PortalReply reply = m_client->get("/api/profile", apiHeaders(m_token));
    QCOMPARE(reply.status, status);
    if (expected.startsWith('*')) {
        const QStringList path = QString::fromUtf8(expected.mid(1)).split('.');
        QJsonObject parent = reply.json();
        // Stops one step short, at the parent of the key. For "data.data.verify" it descends twice
        // and then looks for "verify"; for "data" it does not run and the parent is the root.
        for (qsizetype i = 0; i + 1 < path.size(); ++i)
            parent = parent[path[i]].toObject();
        // Without this check a missing parent would pass too, as it reads as an empty object that
        // contains no key at all.
        QVERIFY(!parent.isEmpty());
        QVERIFY(!parent.contains(path.last()));
    } else if (!expected.isEmpty()) {
        QCOMPARE(reply.body, expected);
    } else {
        QVERIFY(reply.json()["data"].isObject());
    }
}

void TestPortalFaults::setsValuesOfBody() {
    // A default QJsonValue is null, so the key stays in the body with a null value, unlike
    // withoutKey(), which removes it.
    m_portal->setFault("/api/profile", Fault::withValue("data.dynamic_options", QJsonValue()));
    const PortalReply profile = m_client->get("/api/profile", apiHeaders(m_token));
    QVERIFY(profile.value("data").toObject().contains("dynamic_options"));
    QVERIFY(profile.value("data.dynamic_options").isNull());
    QVERIFY(profile.value("data.welcome_video").isString()); // the rest stays

    // One fault can carry several changes: "*" stands for every element of the array, while the
    // appended "data.0.title" touches the first alone. The number 42 replaces a title that is
    // normally a string.
    Fault everyBatch = Fault::withValue("data.*.batch_id", QJsonValue());
    everyBatch.setValues.append({"data.0.title", 42});
    m_portal->setFault("/api/categories", everyBatch);
    const QJsonArray categories =
        m_client->get("/api/categories", apiHeaders(m_token)).json()["data"].toArray();
    QCOMPARE(categories.size(), 4);
    for (const auto& category : categories)
        QVERIFY(category.toObject().value("batch_id").isNull());
    QCOMPARE(categories.first().toObject().value("title"), QJsonValue(42));
}

// A held answer goes only when the test releases it, whatever the time.
void TestPortalFaults::holdsAnswerUntilReleased() {
    m_portal->setFault("/api/quiz", Fault::held());
    int heldAtRelease = -1;
    // The connection and the timer are bound to this object. It is destroyed before heldAtRelease,
    // so neither lambda can run after the local it captures is gone.
    QObject context;
    QObject::connect(m_portal.get(), &LocalPortal::requestReceived, &context,
                     [&](const RecordedRequest& request) {
                         if (request.path != "/api/quiz")
                             return;
                         // The client is blocked in its own event loop, so the release has to come
                         // from a callback inside that loop. The zero timer fires after the code
                         // that emitted requestReceived has returned, so the count is read once
                         // the portal has handled the request.
                         QTimer::singleShot(0, &context, [&] {
                             heldAtRelease = m_portal->heldCount("/api/quiz");
                             m_portal->release("/api/quiz");
                         });
                     });
    const PortalReply reply = m_client->get("/api/quiz", apiHeaders(m_token));
    // Had the callback not run, this would still be -1; 1 shows that the answer was waiting when
    // it was released.
    QCOMPARE(heldAtRelease, 1);
    QCOMPARE(reply.status, 200);
    QVERIFY(reply.json()["data"].isArray());
    QCOMPARE(m_portal->heldCount("/api/quiz"), 0);
}

void TestPortalFaults::delaysAnswer() {
    m_portal->setFault("/api/quiz", Fault::delay(300));
    QElapsedTimer timer;
    timer.start();
    const PortalReply reply = m_client->get("/api/quiz", apiHeaders(m_token));
    // Only a lower bound is checked, so a slow machine cannot fail the test. The timer starts
    // before the request and thus covers the full delay.
    QVERIFY(timer.elapsed() >= 300);
    QCOMPARE(reply.status, 200);
    QVERIFY(reply.json()["data"].isArray());
}

void TestPortalFaults::dropsConnectionMidBody() {
    m_portal->setFault("/api/categories", Fault::dropConnection());
    const PortalReply reply = m_client->get("/api/categories", apiHeaders(m_token));
    QCOMPARE(reply.error, QNetworkReply::RemoteHostClosedError);
    // The part that arrived before the cut must not parse as a document.
    QVERIFY(QJsonDocument::fromJson(reply.body).isNull());

    // In contrast to the cut connection, this answer arrives with a normal status and content
    // type, so only the JSON parser can tell that it is broken.
    m_portal->setFault("/api/categories", Fault::malformedBody());
    const PortalReply malformed = m_client->get("/api/categories", apiHeaders(m_token));
    QCOMPARE(malformed.status, 200);
    QCOMPARE(malformed.header("Content-Type"), QByteArray("application/json"));
    QJsonParseError error{};
    QJsonDocument::fromJson(malformed.body, &error);
    QVERIFY(error.error != QJsonParseError::NoError);
}

void TestPortalFaults::faultLastsGivenNumberOfRequests() {
    Fault fault = Fault::httpStatus(503);
    // The first two requests use up the fault, and the third gets the normal answer.
    fault.times = 2;
    m_portal->setFault("/api/assignment", fault);
    QCOMPARE(m_client->get("/api/assignment", apiHeaders(m_token)).status, 503);
    QCOMPARE(m_client->get("/api/assignment", apiHeaders(m_token)).status, 503);
    QCOMPARE(m_client->get("/api/assignment", apiHeaders(m_token)).status, 200);

    m_portal->setFault("/api/assignment", Fault::httpStatus(500));
    m_portal->clearFaults();
    QCOMPARE(m_client->get("/api/assignment", apiHeaders(m_token)).status, 200);
}

void TestPortalFaults::prefixFaultCoversPathsBelowIt() {
    // Both faults match the certificates path, and the exact one must win over the prefix: files
    // gets 502, certificates 504. The notes path lies outside the prefix and is unaffected.
    m_portal->setFault("/api/users/*", Fault::httpStatus(502));
    m_portal->setFault("/api/users/certificates", Fault::httpStatus(504));
    QCOMPARE(m_client->get("/api/users/files", apiHeaders(m_token)).status, 502);
    QCOMPARE(m_client->get("/api/users/certificates", apiHeaders(m_token)).status, 504);
    QCOMPARE(m_client->get("/api/document/files", apiHeaders(m_token)).status, 200);
}

void TestPortalFaults::refusalsDoNotRunEndpoint() {
    const QJsonObject submission{{"quiz_id", PortalSeed::quizOpen},
                                 {"batch_id", "12"},
                                 {"answer", QJsonArray{"<body>", "alt", "<a>", QJsonValue()}},
                                 {"message", "User Submited"}};
    m_portal->setFault("/api/quiz/submit", Fault::httpStatus(500));
    QCOMPARE(m_client->postJson("/api/quiz/submit", submission, apiHeaders(m_token)).status, 500);
    QVERIFY(!m_portal->isQuizSubmitted(PortalSeed::quizOpen));

    // A dropped connection loses the answer, not the work: the portal has taken the submission.
    m_portal->setFault("/api/quiz/submit", Fault::dropConnection());
    const PortalReply dropped =
        m_client->postJson("/api/quiz/submit", submission, apiHeaders(m_token));
    QVERIFY(dropped.error != QNetworkReply::NoError);
    QVERIFY(m_portal->isQuizSubmitted(PortalSeed::quizOpen));
    // The same submission was posted twice; a count of one shows that the attempt refused with 500
    // left no record.
    QCOMPARE(m_portal->quizSubmissions().size(), 1);
}

void TestPortalFaults::controlsOverHttp() {
    // Sends neither token nor device header, so the controls have to work without a session.
    const auto post = [this](const QString& path, const QJsonObject& body = {}) {
        return m_client->postJson(path, body);
    };
    const QString token = post("/__test/token").json()["token"].toString();
    QVERIFY(m_portal->isTokenValid(token));

    // With times at 1, the first request below loses its data key and the second has it back.
    QCOMPARE(post("/__test/fault", {{"path", "/api/quiz"}, {"missing_key", "data"}, {"times", 1}})
                 .status,
             200);
    QVERIFY(!m_client->get("/api/quiz", apiHeaders(token)).json().contains("data"));
    QVERIFY(m_client->get("/api/quiz", apiHeaders(token)).json().contains("data"));
    // The set object maps dotted paths to new values; here the time of the second quiz becomes
    // "x".
    post("/__test/fault", {{"path", "/api/quiz"}, {"set", QJsonObject{{"data.1.time", "x"}}}});
    QCOMPARE(m_client->get("/api/quiz", apiHeaders(token)).value("data.1.time"), QJsonValue("x"));
    post("/__test/fault", {{"path", "/api/quiz"}, {"expired_session", true}});
    QCOMPARE(m_client->get("/api/quiz", apiHeaders(token)).status, 401);
    post("/__test/fault/clear");
    QCOMPARE(m_client->get("/api/quiz", apiHeaders(token)).status, 200);

    const QJsonArray recorded =
        m_client->get("/__test/requests?path=/api/quiz").json()["requests"].toArray();
    // The five are the GETs of /api/quiz above: without data, restored, with the changed time,
    // refused with 401, and after the clear. A refused request therefore counts as well.
    QCOMPARE(recorded.size(), 5); // the controls themselves are not recorded
    const QJsonObject last = recorded.last().toObject();
    QCOMPARE(last["method"].toString(), QStringLiteral("GET"));
    // Sent as Hardware-Id by apiHeaders(), but recorded with its name in lower case.
    QVERIFY(last["headers"].toArray().contains(QJsonArray{"hardware-id", "device-1"}));

    post("/__test/token/expire", {{"token", token}});
    QVERIFY(!m_portal->isTokenValid(token));
    // No step here registers a device explicitly; the id is the one the API requests carried in
    // their header.
    QCOMPARE(m_client->get("/__test/device").json()["hardware_id"].toString(),
             QStringLiteral("device-1"));
    post("/__test/reset");
    QVERIFY(m_portal->requests().isEmpty());
    QVERIFY(!m_portal->hasRegisteredDevice());
    QCOMPARE(post("/__test/no-such-control").status, 404);
}

QTEST_GUILESS_MAIN(TestPortalFaults)
#include "test_portal_faults.moc"
