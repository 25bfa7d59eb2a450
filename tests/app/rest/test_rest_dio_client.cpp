/*
 * Exercises DioClient against the portal that RestFixture runs, and compares both ends of each
 * exchange: the request the portal recorded and the ApiResult the caller gets. A slot ending in
 * _data fills a table, and the slot with the same name without that ending runs once per row, with
 * init and cleanup around each run. A test first sets the token and any fault, then sends, then
 * uses waitFor or then to get the result, and last looks at what the portal received. Time-outs
 * depend on a clock the test moves by hand, so a request must be seen at the portal before the
 * clock is advanced.
 */
#include "app/common/rest/api/assignment_api.h"
#include "app/common/rest/api/contact_api.h"
#include "app/common/rest/dio_client.h"
#include "app/common/rest/dio_request.h"
#include "app/common/rest/endpoints.h"
#include "app/common/storage/storage.h"
#include "app/common/util/app_settings.h"
#include "app/modules/widgets/toast_model.h"
#include "rest_fixture.h"
#include "test_environment.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <memory>

// Lets a Fault travel inside a QVariant, which answers_data needs for its column and answers for
// its QFETCH. The macro must stand at global scope and before the first such use.
Q_DECLARE_METATYPE(Fault)

using namespace qemi;
using namespace qemi::test;

namespace {

// These markers name states that a token text cannot express, since the empty token is a case of
// its own. Neither marker is ever stored: one means that nothing is saved, the other that signIn
// provides the token.
const QString kNoToken = QStringLiteral("<none>");
const QString kIssuedToken = QStringLiteral("<issued>");

QString path(const char* endpoint) {
    return QString::fromLatin1(endpoint);
}

} // namespace

// GET and POST through DioClient: what the portal receives, what the caller gets back, and the
// failures that reach the caller.
class TestRestDioClient : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each table row. If the check fails, the row's test body is
    // skipped, so the tests may use m_fx without testing it.
    void init() {
        m_fx = std::make_unique<RestFixture>();
        QVERIFY(m_fx->start());
    }
    // Dropping the fixture after each row takes its portal along, with the faults set on it and
    // the requests it recorded. The tests that expect exactly one request rely on this.
    void cleanup() { m_fx.reset(); }

    void headersOfEachVerb_data();
    void headersOfEachVerb();
    void postWritesKeysInOrder_data();
    void postWritesKeysInOrder();
    void answers_data();
    void answers();
    void failuresWithoutAnswer_data();
    void failuresWithoutAnswer();
    void postThatSurelyDidNotArrive_data();
    void postThatSurelyDidNotArrive();
    void resultComesLaterAndOnlyToLivingContexts();
    void abortEndsWithCancelled();

private:
    std::unique_ptr<RestFixture> m_fx;
};

// Crosses six ways of sending with four token states, 24 rows in all. The last two go through the
// api functions, so these are held to the same header rules as direct client calls.
void TestRestDioClient::headersOfEachVerb_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("token");
    const char* operations[] = {"get",        "post", "getBlob", "upload", "submitAssignment",
                                "sendMessage"};
    for (const char* op : operations) {
        QTest::addRow("%s, no token", op) << op << kNoToken;
        // The empty token is really saved, unlike in the row before, but the same headers are
        // expected: an empty value must not produce a bare "Bearer ".
        QTest::addRow("%s, empty token", op) << op << QString("");
        QTest::addRow("%s, one-character token", op) << op << QString("A");
        QTest::addRow("%s, session token", op) << op << kIssuedToken;
    }
}

// Accept and Content-Type always; Authorization and Hardware-Id only with a non-empty token, in
// that order; a multipart body brings its own content type.
void TestRestDioClient::headersOfEachVerb() {
    QFETCH(QString, operation);
    QFETCH(QString, token);
    // Holds the token that the Authorization header must carry. For a session row it is what
    // signIn returns, for "A" the text itself; in the other two rows it is not compared.
    QString stored = token;
    if (token == kIssuedToken) {
        stored = m_fx->signIn();
    } else if (token != kNoToken) {
        Storage::saveValue(token);
    }
    const QString file = m_fx->makeFile("notes.txt", "some notes");
    const DioClient client;
    DioReply* reply = nullptr;
    QString target;
    // POST is the default, and only the two GET branches change it.
    QByteArray verb = "POST";
    if (operation == "get") {
        target = path(Endpoints::quiz);
        reply = client.get(m_fx->address(target));
        verb = "GET";
    } else if (operation == "post") {
        target = path(Endpoints::categoryWiseVideos);
        reply = client.post(m_fx->address(target), {{"category_id", 31}, {"batch_id", 12}});
    } else if (operation == "getBlob") {
        target = path(Endpoints::userFilesDownload);
        // The query goes into the address alone. The variable target stays the bare path, because
        // the recorded request is looked up by path below.
        reply = client.getBlob(m_fx->address(target) + "?token=uf-7c1d2e90a4");
        verb = "GET";
    } else if (operation == "upload") {
        target = path(Endpoints::feedbackSubmit);
        QList<FormPart> parts = fieldParts({{"batch_id", 12}, {"feedback_message", "Thanks"}});
        parts.append(FormPart::file("attachment_file", file));
        reply = client.upload(m_fx->address(target), parts);
    } else if (operation == "submitAssignment") {
        target = path(Endpoints::assignmentSubmit);
        // The api functions are given no address, so here target serves only to find the request
        // afterwards. It has to name the endpoint the function uses, or the lookup finds nothing.
        reply = api::submitAssignment(
            file, {{"remarks", ""}, {"batch_id", "12"}, {"user_id", 1207}, {"assignment_id", 201}});
    } else {
        target = path(Endpoints::contactSubmit);
        reply = api::sendMessage(file, {{"message", "hi"}, {"type", ".txt"}});
    }
    const ApiResult result = waitFor(reply);
    // Any status will do, because the headers are the subject here and not the portal's verdict. A
    // status of 0 would mean that no answer came, and the error text then tells why.
    QVERIFY2(result.statusCode > 0, qPrintable(result.errorText));

    const QList<RecordedRequest> received = m_fx->portal.requests(target);
    QCOMPARE(received.size(), 1);
    const RecordedRequest& request = received.first();
    QCOMPARE(request.method, QString::fromLatin1(verb));
    QCOMPARE(request.header("accept"), QByteArray("application/json"));
    const bool multipart =
        operation == "upload" || operation == "submitAssignment" || operation == "sendMessage";
    if (multipart) {
        // The boundary differs from request to request, so only the part before it can be
        // compared.
        QVERIFY2(request.header("content-type").startsWith("multipart/form-data; boundary="),
                 request.header("content-type").constData());
    } else {
        QCOMPARE(request.header("content-type"), QByteArray("application/json"));
    }
    // Both headers must be present or absent together, so one flag decides for the two.
    const bool credentials = token != kNoToken && !token.isEmpty();
    QCOMPARE(request.hasHeader("authorization"), credentials);
    QCOMPARE(request.hasHeader("hardware-id"), credentials);
    // Keeps only the headers whose order is prescribed and skips the others a request carries,
    // such as Host. The content type of a multipart body is left out too: its value is checked
    // above, its position is not.
    QStringList order;
    for (const auto& [name, value] : request.headers) {
        if (name == "accept" || name == "authorization" || name == "hardware-id" ||
            (name == "content-type" && !multipart)) {
            order.append(QString::fromLatin1(name));
        }
    }
    // Built up in the required order. A get with token "A" expects accept, content-type,
    // authorization, hardware-id; an upload without a token expects accept alone.
    QStringList expectedOrder{"accept"};
    if (!multipart) {
        expectedOrder << "content-type";
    }
    if (credentials) {
        QCOMPARE(request.header("authorization"), "Bearer " + stored.toUtf8());
        // The device id is the same for the issued token and for "A", which was stored without
        // signing in, so the header does not depend on how the token got there.
        QCOMPARE(request.header("hardware-id"), QByteArray("device-1"));
        expectedOrder << "authorization"
                      << "hardware-id";
    }
    QCOMPARE(order, expectedOrder);
}

// The expected bodies are written out as text, so that key order and number formats are compared
// byte for byte. A QJsonObject would sort its keys and put batch_id before category_id, which is
// why the fields travel as JsonFields.
void TestRestDioClient::postWritesKeysInOrder_data() {
    QTest::addColumn<QString>("endpoint");
    QTest::addColumn<JsonFields>("fields");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("two integers, not sorted")
        << path(Endpoints::categoryWiseVideos) << JsonFields{{"category_id", 31}, {"batch_id", 12}}
        << QByteArray(R"({"category_id":31,"batch_id":12})");
    // An invalid QVariant must appear as null and not be dropped. The segments are JsonFields
    // inside a QVariantList, which shows that the order holds at depth as well: start stays before
    // end.
    QTest::newRow("null, nested objects in order")
        << path(Endpoints::courseProgress)
        << JsonFields{{"batch_id", QVariant()},
                      {"category_id", 31},
                      {"video_id", 501},
                      {"watching",
                       QVariantList{QVariant::fromValue(JsonFields{{"start", 0}, {"end", 40}}),
                                    QVariant::fromValue(JsonFields{{"start", 95}, {"end", 0}})}}}
        << QByteArray(
               R"({"batch_id":null,"category_id":31,"video_id":501,"watching":[{"start":0,"end":40},{"start":95,"end":0}]})");
    // The number 101 and the text "12" must keep their types. The quotes inside the third answer
    // are escaped, while the markup in the first goes through unchanged.
    QTest::newRow("text, array with null, escapes")
        << path(Endpoints::quizSubmit)
        << JsonFields{{"quiz_id", 101},
                      {"batch_id", "12"},
                      {"answer", QJsonArray{"<p>A</p>", QJsonValue::Null, "say \"hi\""}},
                      {"message", "User Submited"}}
        << QByteArray(
               R"({"quiz_id":101,"batch_id":"12","answer":["<p>A</p>",null,"say \"hi\""],"message":"User Submited"})");
}

void TestRestDioClient::postWritesKeysInOrder() {
    QFETCH(QString, endpoint);
    QFETCH(JsonFields, fields);
    QFETCH(QByteArray, body);
    m_fx->signIn();
    // The temporary client lives until the end of the full expression, so here it still exists
    // while waitFor runs. In failuresWithoutAnswer it is gone before the reply finishes.
    const ApiResult result = waitFor(DioClient().post(m_fx->address(endpoint), fields));
    const QList<RecordedRequest> received = m_fx->portal.requests(endpoint);
    QCOMPARE(received.size(), 1);
    // Compared before the result, so that a wrongly written body shows as a difference in bytes
    // and not merely as a refusal by the portal.
    QCOMPARE(received.first().body, body);
    QVERIFY2(result.ok(), qPrintable(result.errorText + QString::fromUtf8(result.body)));
    QVERIFY(result.isJson);
    QCOMPARE(result.data.toObject().value("success"), QJsonValue(true));
}

// The error is kept as an int, which QCOMPARE prints and QFETCH reads without any registration of
// the enum. Each row pairs a prepared answer with what the caller must see.
void TestRestDioClient::answers_data() {
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("isJson");
    QTest::addColumn<QByteArray>("body"); // empty: not checked
    QTest::newRow("JSON envelope")
        << Fault() << int(ApiResult::Error::None) << 200 << true << QByteArray();
    // A failure status does not stop decoding: the error is BadResponse, yet isJson is true and
    // the caller can read the message in the envelope.
    QTest::newRow("server error with envelope")
        << Fault::httpStatus(500) << int(ApiResult::Error::BadResponse) << 500 << true
        << QByteArray(R"({"message":"Internal Server Error","success":false})");
    QTest::newRow("validation error 422")
        << Fault::httpStatus(422) << int(ApiResult::Error::BadResponse) << 422 << true
        << QByteArray();
    // The status stays 200 and the error is Decode, so a caller that looks only at the status code
    // would miss this failure.
    QTest::newRow("JSON type, body not JSON")
        << Fault::malformedBody() << int(ApiResult::Error::Decode) << 200 << false << QByteArray();
    QTest::newRow("plain text") << Fault::replaceBody("hello", "text/plain")
                                << int(ApiResult::Error::None) << 200 << false
                                << QByteArray("hello");
    // The content type must be recognised with a parameter behind it. A plain comparison with
    // "application/json" would leave this body undecoded.
    QTest::newRow("JSON with charset parameter")
        << Fault::replaceBody(R"({"a":1})", "application/json; charset=utf-8")
        << int(ApiResult::Error::None) << 200 << true << QByteArray(R"({"a":1})");
    QTest::newRow("JSON array") << Fault::replaceBody("[1,2]") << int(ApiResult::Error::None) << 200
                                << true << QByteArray("[1,2]");
    // An empty body with a JSON type counts as the JSON value null and not as a decoding failure.
    QTest::newRow("empty JSON answer")
        << Fault::replaceBody("") << int(ApiResult::Error::None) << 200 << true << QByteArray();
    // Replacing the body leaves the status at 200, as the rows above expect, so the 502 has to be
    // set separately.
    Fault notJsonError = Fault::replaceBody("<h1>Bad gateway</h1>", "text/html");
    notJsonError.status = 502;
    QTest::newRow("HTML error page") << notJsonError << int(ApiResult::Error::BadResponse) << 502
                                     << false << QByteArray("<h1>Bad gateway</h1>");
}

// Status codes, JSON decoding by content type, and failures with an answer.
void TestRestDioClient::answers() {
    QFETCH(Fault, fault);
    QFETCH(int, error);
    QFETCH(int, status);
    QFETCH(bool, isJson);
    QFETCH(QByteArray, body);
    m_fx->signIn();
    // The fault has to be in place before the request is sent, since it shapes the portal's answer
    // to it.
    m_fx->portal.setFault(path(Endpoints::quiz), fault);
    const ApiResult result = waitFor(DioClient().get(m_fx->address(path(Endpoints::quiz))));
    QCOMPARE(int(result.error), error);
    // ok() must agree with the error code in every row: true for plain text with 200, false for
    // the 422 although its body decodes.
    QCOMPARE(result.ok(), error == int(ApiResult::Error::None));
    QCOMPARE(result.statusCode, status);
    QCOMPARE(result.isJson, isJson);
    if (!body.isEmpty()) {
        QCOMPARE(result.body, body);
    }
    if (isJson) {
        const QJsonDocument doc = QJsonDocument::fromJson(result.body);
        // The empty body is handled first. Parsing it gives a document that is not an object, so
        // it would otherwise fall through to the array branch and be expected as an empty array.
        const QJsonValue expected = result.body.isEmpty() ? QJsonValue(QJsonValue::Null)
                                    : doc.isObject()      ? QJsonValue(doc.object())
                                                          : QJsonValue(doc.array());
        QCOMPARE(result.data, expected);
    } else {
        // Undefined differs from JSON null: it says that nothing was decoded, while null is the
        // result for the empty JSON answer.
        QVERIFY(result.data.isUndefined());
    }
}

void TestRestDioClient::failuresWithoutAnswer_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("error");
    QTest::newRow("time-out") << "time-out" << int(ApiResult::Error::Timeout);
    QTest::newRow("refused connection") << "refused" << int(ApiResult::Error::Connection);
    QTest::newRow("connection dropped mid-answer") << "drop" << int(ApiResult::Error::Connection);
    QTest::newRow("answer larger than an answer may be")
        << "too large" << int(ApiResult::Error::TooLarge);
}

// No answer: status 0, nothing decoded, the caller's own handling runs.
void TestRestDioClient::failuresWithoutAnswer() {
    QFETCH(QString, kind);
    QFETCH(int, error);
    m_fx->signIn();
    QString address = m_fx->address(path(Endpoints::quiz));
    DioClient::Options options;
    if (kind == "time-out") {
        m_fx->portal.setFault(path(Endpoints::quiz), Fault::held());
        options.timeout = std::chrono::milliseconds(300);
    } else if (kind == "refused") {
        // Nothing accepts connections at closedPort(), so the attempt fails before any request can
        // be delivered.
        address = QStringLiteral("http://127.0.0.1:%1/api/quiz").arg(closedPort());
    } else if (kind == "too large") {
        // One byte above the limit, and still valid JSON: an array with nothing but blanks between
        // its brackets. The size is therefore the only reason left for this answer to fail.
        QByteArray huge(DioRequest::kMaxJsonBody + 1, ' ');
        huge[0] = '[';
        huge[huge.size() - 1] = ']';
        m_fx->portal.setFault(path(Endpoints::quiz), Fault::replaceBody(huge));
    } else {
        m_fx->portal.setFault(path(Endpoints::quiz), Fault::dropConnection());
    }
    // The client is destroyed at the end of this statement while the request is still running. The
    // reply must carry all it needs, including the time-out from the options.
    DioReply* reply = DioClient(options).get(address);
    if (kind == "time-out") {
        // No byte moves; the time-out runs on the program's clock, and not a moment early.
        QTRY_COMPARE(m_fx->portal.heldCount(path(Endpoints::quiz)), 1);
        // With the limit at 300 ms, 299 must leave the reply open and the one millisecond after it
        // must end it.
        m_fx->timing.advance(299);
        QVERIFY(!reply->isFinished());
        m_fx->timing.advance(1);
    }
    const ApiResult result = waitFor(reply);
    QCOMPARE(int(result.error), error);
    // This holds for the oversized answer too. Although the portal did reply, the result looks
    // like a lost connection, and only the error code tells them apart.
    QCOMPARE(result.statusCode, 0);
    QVERIFY(!result.hasResponse());
    QVERIFY(result.data.isUndefined());
}

// True is expected only where the body cannot have arrived. A dropped answer and a time-out say
// nothing about the request itself, which the portal had already read.
void TestRestDioClient::postThatSurelyDidNotArrive_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("unreceived");
    QTest::newRow("refused connection") << "refused" << true;
    QTest::newRow("address not allowed: never sent") << "not sent" << true;
    QTest::newRow("answer cut after the body was read") << "drop" << false;
    QTest::newRow("time-out after the body was read") << "time-out" << false;
    QTest::newRow("answered 503") << "503" << false;
}

// A failed POST tells whether it surely did not reach the portal: only then may its sender
// send it again without the portal taking it twice.
void TestRestDioClient::postThatSurelyDidNotArrive() {
    QFETCH(QString, kind);
    QFETCH(bool, unreceived);
    m_fx->signIn();
    const QString endpoint = path(Endpoints::courseProgress);
    QString address = m_fx->address(endpoint);
    DioClient::Options options;
    if (kind == "refused") {
        address = QStringLiteral("http://127.0.0.1:%1").arg(closedPort()) + endpoint;
    } else if (kind == "not sent") {
        // This address is refused by the client itself, so the request fails before a connection
        // is tried.
        address = QStringLiteral("http://portal.example.com") + endpoint;
    } else if (kind == "drop") {
        m_fx->portal.setFault(endpoint, Fault::dropConnection());
    } else if (kind == "time-out") {
        m_fx->portal.setFault(endpoint, Fault::held());
        options.timeout = std::chrono::milliseconds(300);
    } else {
        m_fx->portal.setFault(endpoint, Fault::httpStatus(503));
    }
    DioReply* reply = DioClient(options).post(
        address, {{QStringLiteral("video_id"), 31}, {QStringLiteral("watching"), QVariantList{}}});
    if (kind == "time-out") {
        // Without this wait the clock could run out before the portal had read the body. The row
        // expects the opposite, a request that arrived and only lacks its answer.
        QTRY_COMPARE(m_fx->portal.heldCount(endpoint), 1);
        m_fx->timing.advance(300);
    }
    const ApiResult result = waitFor(reply);
    QVERIFY(!result.ok());
    QCOMPARE(result.unreceived, unreceived);
    // Checks the flag against the portal's own record. In all five rows reached is the opposite of
    // unreceived: a refused connection gives true and 0 requests, a 503 gives false and 1.
    const bool reached = kind == "drop" || kind == "time-out" || kind == "503";
    QCOMPARE(m_fx->portal.requests(endpoint).size(), reached ? 1 : 0);
}

void TestRestDioClient::resultComesLaterAndOnlyToLivingContexts() {
    m_fx->signIn();
    // A refused address fails without any network work: still not inside the call.
    DioReply* refused = DioClient().get("http://portal.example.com/api/quiz");
    // The event loop has not run since get returned. A reply already finished here would have
    // ended before its caller could attach a handler with then.
    QVERIFY(!refused->isFinished());
    QCOMPARE(int(waitFor(refused).error), int(ApiResult::Error::NotSent));

    DioReply* reply = DioClient().get(m_fx->address(path(Endpoints::quiz)));
    // A QPointer turns null when its object is destroyed, which the plain pointer could not show.
    QPointer<DioReply> watched(reply);
    auto* gone = new QObject;
    int goneCalls = 0;
    int livingCalls = 0;
    QObject living;
    // Both handlers hang on the same reply. Deleting one context before the event loop runs must
    // drop that handler alone and leave the other one its result.
    reply->then(gone, [&goneCalls](const ApiResult&) { ++goneCalls; });
    reply->then(&living, [&livingCalls](const ApiResult&) { ++livingCalls; });
    delete gone;
    QTRY_COMPARE(livingCalls, 1);
    QCOMPARE(goneCalls, 0);
    // The deletion may follow the handlers by a turn of the event loop, so it is waited for.
    QTRY_VERIFY(watched.isNull()); // the reply deletes itself
}

void TestRestDioClient::abortEndsWithCancelled() {
    m_fx->signIn();
    // The portal holds the answer back, so nothing but the abort can end this request.
    m_fx->portal.setFault(path(Endpoints::quiz), Fault::held());
    DioReply* reply = DioClient().get(m_fx->address(path(Endpoints::quiz)));
    int calls = 0;
    ApiResult seen;
    // Declared after the variables the handler writes to and so destroyed before them, which ends
    // the handler's connection while they still exist.
    QObject context;
    reply->then(&context, [&](const ApiResult& r) {
        ++calls;
        seen = r;
    });
    // Waits until the request has arrived, so that the abort hits one under way and not one still
    // to be sent.
    QTRY_COMPARE(m_fx->portal.requests(path(Endpoints::quiz)).size(), 1);
    reply->abort();
    QTRY_COMPARE(calls, 1);
    QCOMPARE(int(seen.error), int(ApiResult::Error::Cancelled));
    QCOMPARE(seen.statusCode, 0);
    // Cancelling is the caller's own decision, so it must not put a message before the user.
    QCOMPARE(ToastModel::instance().rowCount(), 0);
}

// The class with Q_OBJECT is defined in a source file, so the moc output has to be included after
// it; without that the slots and the meta-object would be missing at link time.
QEMI_TEST_MAIN(TestRestDioClient)
#include "test_rest_dio_client.moc"
