/*
 * Calls the api functions one by one and checks the request that each puts on the wire. A table
 * row names the function and gives the method, path, query, JSON body and status to expect; the
 * test looks the name up in a map of callables, runs it and reads the portal's record. The portal
 * must also accept the request, so a row fails if the function and the portal's routes disagree.
 * Every row works with a fixture of its own that is already signed in, and expects exactly one
 * recorded request.
 */
#include "app/common/rest/api/assignment_api.h"
#include "app/common/rest/api/contact_api.h"
#include "app/common/rest/api/documents_api.h"
#include "app/common/rest/api/feedback_api.h"
#include "app/common/rest/api/profile_api.h"
#include "app/common/rest/api/quiz_api.h"
#include "app/common/rest/api/video_api.h"
#include "local_portal_seed.h"
#include "rest_fixture.h"
#include "test_environment.h"

#include <QJsonArray>
#include <QJsonObject>
#include <functional>
#include <memory>

using namespace qemi;
using namespace qemi::test;

// Each endpoint function sends its method, path, query and body to a route the portal knows.
class TestRestEndpoints : public QObject {
    Q_OBJECT

private slots:
    // Signing in happens before the request under test, and endpoint() counts the requests to all
    // paths. signIn must therefore leave nothing in the portal's record, or the count of one
    // fails.
    void init() {
        m_fx = std::make_unique<RestFixture>();
        QVERIFY(m_fx->start());
        m_fx->signIn();
    }
    void cleanup() { m_fx.reset(); }

    void endpoint_data();
    void endpoint();

private:
    std::unique_ptr<RestFixture> m_fx;
};

// The first column must match a key of the map in endpoint(), so a new api function needs an entry
// in both places. Paths are written out here and not taken from Endpoints, so a changed constant
// shows up as a failure.
void TestRestEndpoints::endpoint_data() {
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QByteArray>("body"); // JSON bodies; multipart bodies are not compared
    QTest::addColumn<int>("status");
    QTest::newRow("getProfile") << "getProfile"
                                << "GET"
                                << "/api/profile" << QString() << QByteArray() << 200;
    QTest::newRow("getCategories") << "getCategories"
                                   << "GET"
                                   << "/api/categories" << QString() << QByteArray() << 200;
    // The call passes 32 and then 12. Since the body names both values, exchanged arguments would
    // be noticed.
    QTest::newRow("getCategoryWiseVideos")
        << "getCategoryWiseVideos"
        << "POST"
        << "/api/categoryWise/Videos" << QString()
        << QByteArray(R"({"category_id":32,"batch_id":12})") << 200;
    // The missing category is expected as null and not as an absent key. The two watched segments
    // keep the order in which they were passed.
    QTest::newRow("postCourseProgress")
        << "postCourseProgress"
        << "POST"
        << "/api/course/progress" << QString()
        << QByteArray(
               R"({"batch_id":12,"category_id":null,"video_id":501,"watching":[{"start":0,"end":30},{"start":70,"end":0}]})")
        << 200;
    QTest::newRow("getQuizzes") << "getQuizzes"
                                << "GET"
                                << "/api/quiz" << QString() << QByteArray() << 200;
    QTest::newRow("getQuizDetails") << "getQuizDetails"
                                    << "GET"
                                    << "/api/quiz/details"
                                    << "quiz_id=101" << QByteArray() << 200;
    // Unanswered questions stay in the array as null, so that each answer keeps its position. The
    // batch id is text here, whereas the progress call sends it as a number.
    QTest::newRow("submitQuiz")
        << "submitQuiz"
        << "POST"
        << "/api/quiz/submit" << QString()
        << QByteArray(
               R"({"quiz_id":101,"batch_id":"12","answer":["a",null,null,null],"message":"User Submited"})")
        << 200;
    QTest::newRow("getAssignments") << "getAssignments"
                                    << "GET"
                                    << "/api/assignment" << QString() << QByteArray() << 200;
    // An empty body column leaves the body uncompared. This request is multipart, and its boundary
    // is not known in advance.
    QTest::newRow("submitAssignment")
        << "submitAssignment"
        << "POST"
        << "/api/assignment/submit" << QString() << QByteArray() << 200;
    QTest::newRow("getMessages") << "getMessages"
                                 << "GET"
                                 << "/api/contact/showMessage" << QString() << QByteArray() << 200;
    QTest::newRow("sendMessage") << "sendMessage"
                                 << "POST"
                                 << "/api/contact/submit" << QString() << QByteArray() << 200;
    QTest::newRow("getCourseNotes") << "getCourseNotes"
                                    << "GET"
                                    << "/api/document/files" << QString() << QByteArray() << 200;
    QTest::newRow("getUserFiles") << "getUserFiles"
                                  << "GET"
                                  << "/api/users/files" << QString() << QByteArray() << 200;
    // The file's token belongs in the query and not in the path, so the two are compared
    // separately.
    QTest::newRow("downloadUserFile") << "downloadUserFile"
                                      << "GET"
                                      << "/api/users/files/download"
                                      << "token=uf-3b88f01c52" << QByteArray() << 200;
    QTest::newRow("getCertificates")
        << "getCertificates"
        << "GET"
        << "/api/users/certificates" << QString() << QByteArray() << 200;
    // The only row that expects 201. It shows that ok() accepts other success codes than 200.
    QTest::newRow("submitFeedback") << "submitFeedback"
                                    << "POST"
                                    << "/api/feedback/submit" << QString() << QByteArray() << 201;
    QTest::newRow("uploadProfileImage")
        << "uploadProfileImage"
        << "POST"
        << "/api/users/profileimage" << QString() << QByteArray() << 200;
}

void TestRestEndpoints::endpoint() {
    QFETCH(QString, function);
    QFETCH(QString, method);
    QFETCH(QString, path);
    QFETCH(QString, query);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    // The length is given explicitly: eight bytes of PNG signature and six of filler make 14. The
    // leading bytes let the file pass as an image for the profile upload; the other uploads use
    // the same file.
    const QString file = m_fx->makeFile("picture.png", QByteArray("\x89PNG\r\n\x1a\n-bytes", 14));
    // Wrapping each call in a lambda delays it. Building the map sends nothing, and only the entry
    // picked for the row creates a reply, which keeps the count of requests at one.
    const QHash<QString, std::function<DioReply*()>> calls{
        {"getProfile", [] { return api::getProfile(); }},
        {"getCategories", [] { return api::getCategories(); }},
        {"getCategoryWiseVideos", [] { return api::getCategoryWiseVideos(32, 12); }},
        {"postCourseProgress",
         [] {
             // The nullopt stands for a video watched without a category and becomes the null in
             // the expected body. The pairs are start and end, so {70, 0} gives
             // "start":70,"end":0.
             return api::postCourseProgress(12, std::nullopt, 501, {{0, 30}, {70, 0}});
         }},
        {"getQuizzes", [] { return api::getQuizzes(); }},
        {"getQuizDetails", [] { return api::getQuizDetails(101); }},
        {"submitQuiz",
         [] {
             return api::submitQuiz(
                 101, "12", QJsonArray{"a", QJsonValue::Null, QJsonValue::Null, QJsonValue::Null},
                 "User Submited");
         }},
        {"getAssignments", [] { return api::getAssignments(); }},
        {"submitAssignment",
         [file] {
             // The two ids come from the portal's seed data, so the row keeps working if these
             // numbers change there.
             return api::submitAssignment(file, {{"remarks", ""},
                                                 {"batch_id", "12"},
                                                 {"user_id", PortalSeed::studentId},
                                                 {"assignment_id", PortalSeed::assignmentOpen}});
         }},
        {"getMessages", [] { return api::getMessages(); }},
        {"sendMessage",
         [] {
             // Covers a message without an attachment; the type is then empty. The header tests of
             // DioClient cover the same function with a file and the type ".txt".
             return api::sendMessage(std::nullopt, {{"message", "hello"}, {"type", ""}});
         }},
        {"getCourseNotes", [] { return api::getCourseNotes(); }},
        {"getUserFiles", [] { return api::getUserFiles(); }},
        {"downloadUserFile", [] { return api::downloadUserFile("uf-3b88f01c52"); }},
        {"getCertificates", [] { return api::getCertificates(); }},
        {"submitFeedback",
         [file] {
             return api::submitFeedback(file, {{"batch_id", 12}, {"feedback_message", "Thanks"}});
         }},
        {"uploadProfileImage", [file] { return api::uploadProfileImage(file); }},
    };
    // A lookup with value() returns an empty std::function for an unknown name, and calling that
    // throws. This check turns a mistyped row into an ordinary test failure.
    QVERIFY(calls.contains(function));
    const ApiResult result = waitFor(calls.value(function)());
    // Compared before ok(), so that a refusal shows its status first; the next check then prints
    // the portal's explanation from the body.
    QCOMPARE(result.statusCode, status);
    QVERIFY2(result.ok(), qPrintable(QString::fromUtf8(result.body)));

    // Asks for the requests to all paths. One sent to a wrong path is thus still found, and the
    // comparison below can show where it went.
    const QList<RecordedRequest> received = m_fx->portal.requests();
    QCOMPARE(received.size(), 1);
    QCOMPARE(received.first().method, method);
    QCOMPARE(received.first().path, path);
    // Decoded, so that the table can hold the query as plain text. Rows without a query hold a
    // null QString, which compares equal to an empty one.
    QCOMPARE(received.first().query.toString(QUrl::FullyDecoded), query);
    // Applies to the three rows with a JSON body: the category videos, the course progress and the
    // quiz submission.
    if (!body.isEmpty()) {
        QCOMPARE(received.first().body, body);
    }
}

QEMI_TEST_MAIN(TestRestEndpoints)
#include "test_rest_endpoints.moc"
