/*
 * Uploads files through DioClient::upload and the API functions for assignments, messages and
 * profile images, then compares what the portal parsed with what was meant to be sent. The send
 * helper maps an operation name from a data row to the matching call, so one test body serves
 * several endpoints. Failures are provoked on the client's side or as portal faults, and must come
 * out as upload status 400. The last two tests cover getBlob, which leaves a successful body
 * untouched but decodes an error answer.
 */
#include "app/common/rest/api/assignment_api.h"
#include "app/common/rest/api/contact_api.h"
#include "app/common/rest/api/profile_api.h"
#include "app/common/rest/dio_client.h"
#include "app/common/rest/endpoints.h"
#include "app/common/util/app_settings.h"
#include "local_portal_seed.h"
#include "rest_fixture.h"
#include "test_environment.h"

#include <QFile>
#include <QJsonObject>
#include <memory>

using namespace qemi;
using namespace qemi::test;

namespace {

QString path(const char* endpoint) {
    return QString::fromLatin1(endpoint);
}

// Bytes that would confuse a careless multipart writer.
const QByteArray kFileBytes("line one\r\n--boundary-lookalike\r\n\0binary\xff\xfe tail", 45);
// Begins with the PNG signature and the start of the first chunk, put in front of the test bytes
// for the profile image; its zero bytes call for an explicit length too.
const QByteArray kPng("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);

// The order of this list is the order in which the parts are expected at the portal. The empty
// remarks field is included on purpose: it must be sent, not skipped.
FormFields assignmentFields() {
    return {{"remarks", ""},
            {"batch_id", PortalSeed::batchIdText},
            {"user_id", PortalSeed::studentId},
            {"assignment_id", PortalSeed::assignmentOpen}};
}

} // namespace

// Multipart uploads (fields, order, file names, status values): the generic DioClient::upload and
// the portal's upload endpoints built on it; and getBlob's bytes.
class TestRestUploads : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_fx = std::make_unique<RestFixture>();
        QVERIFY(m_fx->start());
        m_fx->signIn();
    }
    void cleanup() { m_fx.reset(); }

    void multipartParts_data();
    void multipartParts();
    void uploadFailuresYield400_data();
    void uploadFailuresYield400();
    void getBlobBytes();
    void getBlobFailureReachesCaller();

private:
    DioReply* send(const QString& operation, const std::optional<QString>& file);
    std::unique_ptr<RestFixture> m_fx;
};

// Only submitAssignment and sendMessage accept a missing file; the other two calls dereference it,
// so their rows must name one. A name that matches none of the comparisons ends up as a profile
// image upload.
DioReply* TestRestUploads::send(const QString& operation, const std::optional<QString>& file) {
    if (operation == "submitAssignment") {
        return api::submitAssignment(file, assignmentFields());
    }
    if (operation == "sendMessage") {
        // The message text and the type depend on the file: with one, the text is empty and the
        // type is .jpg; without one, the text is hello and the type is empty.
        return api::sendMessage(file,
                                {{"message", file ? "" : "hello"}, {"type", file ? ".jpg" : ""}});
    }
    if (operation == "upload") {
        // The generic upload, as the feedback form sends it: the fields, then the file.
        QList<FormPart> parts =
            fieldParts({{"batch_id", PortalSeed::batchId}, {"feedback_message", "Thanks"}});
        parts.append(FormPart::file("attachment_file", *file));
        return DioClient().upload(
            AppSettings::instance().portalAddress(path(Endpoints::feedbackSubmit)), parts);
    }
    return api::uploadProfileImage(*file);
}

void TestRestUploads::multipartParts_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("fileName"); // empty: no file
    QTest::addColumn<QString>("endpoint");
    // "name:text" for a text field, "name@file name" for a file part, in the order received.
    QTest::addColumn<QStringList>("parts");
    QTest::addColumn<int>("status"); // uploadStatus()
    QTest::newRow("assignment with a file")
        << "submitAssignment"
        << "report final.pdf" << path(Endpoints::assignmentSubmit)
        << QStringList{"remarks:", "batch_id:12", "user_id:1207", "assignment_id:201",
                       "submissions_file@report final.pdf"}
        << 200;
    // The portal still receives and records the four fields before it rejects them, so the parts
    // can be compared although uploadStatus turns the 422 into 400.
    QTest::newRow("assignment without a file: four text fields only")
        << "submitAssignment" << QString() << path(Endpoints::assignmentSubmit)
        << QStringList{"remarks:", "batch_id:12", "user_id:1207", "assignment_id:201"}
        << 400; // the portal wants the file (422)
    // Unlike the assignment, the file comes before the text fields here. Its name keeps the
    // capital JPG, while the type field carries the lower-case text passed by send.
    QTest::newRow("message with a file: the file first")
        << "sendMessage"
        << "photo.JPG" << path(Endpoints::contactSubmit)
        << QStringList{"attachment_file@photo.JPG", "message:", "type:.jpg"} << 200;
    QTest::newRow("message without a file")
        << "sendMessage" << QString() << path(Endpoints::contactSubmit)
        << QStringList{"message:hello", "type:"} << 200;
    // A success code is passed on as it is, so callers may see 201 and must not test for 200
    // alone.
    QTest::newRow("generic upload: fields, then the file; status 201")
        << "upload"
        << "notes.txt" << path(Endpoints::feedbackSubmit)
        << QStringList{"batch_id:12", "feedback_message:Thanks", "attachment_file@notes.txt"}
        << 201;
    // A bare quote would end the quoted file name early; it travels as %22, and the portal reports
    // it in that form.
    QTest::newRow("file name with quotes cannot break the part's header")
        << "upload"
        << "say \"hi\".txt" << path(Endpoints::feedbackSubmit)
        << QStringList{"batch_id:12", "feedback_message:Thanks", "attachment_file@say %22hi%22.txt"}
        << 201;
    QTest::newRow("profile image: the file part alone")
        << "profileImage"
        << "me.png" << path(Endpoints::profileImage) << QStringList{"profile_image@me.png"} << 200;
}

void TestRestUploads::multipartParts() {
    QFETCH(QString, operation);
    QFETCH(QString, fileName);
    QFETCH(QString, endpoint);
    QFETCH(QStringList, parts);
    QFETCH(int, status);
    // The profile image route answers 422 to data that is not an image, so the PNG start is put in
    // front; the awkward bytes still follow it.
    const QByteArray bytes = operation == "profileImage" ? kPng + kFileBytes : kFileBytes;
    std::optional<QString> file;
    // An empty name leaves the optional unset, which means no file part at all, not a part with an
    // empty name.
    if (!fileName.isEmpty()) {
        file = m_fx->makeFile(fileName, bytes);
    }
    const ApiResult result = waitFor(send(operation, file));
    QCOMPARE(result.uploadStatus(), status);

    const QList<RecordedRequest> received = m_fx->portal.requests(endpoint);
    QCOMPARE(received.size(), 1);
    QStringList seen;
    // Flattens the received parts into the notation of the data rows, so one list comparison
    // covers names, values, order and count. File parts are also checked byte for byte, and their
    // type stays the generic one even for images.
    for (const MultipartField& field : received.first().multipart) {
        seen.append(field.isFile ? field.name + "@" + field.fileName
                                 : field.name + ":" + field.text());
        if (field.isFile) {
            QCOMPARE(field.data, bytes);
            QCOMPARE(field.contentType, QByteArray("application/octet-stream"));
        }
    }
    QCOMPARE(seen, parts);
    if (operation == "submitAssignment" && result.ok()) {
        // submitAssignment yields the portal's answer on success.
        QCOMPARE(result.data.toObject().value("success"), QJsonValue(true));
        QVERIFY(m_fx->portal.isAssignmentSubmitted(PortalSeed::assignmentOpen));
    }
}

void TestRestUploads::uploadFailuresYield400_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("failure");
    // Whether the request gets as far as the fixture's portal, which tells a failure on the
    // client's side from an answer or a disconnect by the server.
    QTest::addColumn<bool>("reachesPortal");
    // Three operations with five failures each give 15 rows; the profile image adds one more
    // below.
    for (const char* op : {"submitAssignment", "sendMessage", "upload"}) {
        QTest::addRow("%s: file missing", op) << op << "missing file" << false;
        QTest::addRow("%s: a folder as file", op) << op << "folder" << false;
        QTest::addRow("%s: refused connection", op) << op << "refused" << false;
        QTest::addRow("%s: server error", op) << op << "500" << true;
        QTest::addRow("%s: connection dropped", op) << op << "drop" << true;
    }
    // No branch in the test matches this failure name, so the file keeps its plain test bytes, and
    // those are what the portal rejects.
    QTest::newRow("profile image: not an image (422)") << "profileImage"
                                                       << "not an image" << true;
}

void TestRestUploads::uploadFailuresYield400() {
    QFETCH(QString, operation);
    QFETCH(QString, failure);
    QFETCH(bool, reachesPortal);
    const QString endpoint = operation == "submitAssignment" ? path(Endpoints::assignmentSubmit)
                             : operation == "sendMessage"    ? path(Endpoints::contactSubmit)
                             : operation == "upload"         ? path(Endpoints::feedbackSubmit)
                                                             : path(Endpoints::profileImage);
    // The file exists by default, so the server-side failures start from a valid upload; the first
    // two branches replace it with a path that cannot be sent.
    QString file = m_fx->makeFile("upload.bin", kFileBytes);
    if (failure == "missing file") {
        file = m_fx->dir.filePath("nowhere.bin");
    } else if (failure == "folder") {
        file = m_fx->dir.path();
    } else if (failure == "refused") {
        // Points the client at a port where nothing listens, while the fixture's portal keeps
        // running and must stay without requests.
        AppSettings::instance().setPortalUrl(
            QStringLiteral("http://127.0.0.1:%1").arg(closedPort()));
        m_fx->portal.clearRequests();
    } else if (failure == "500") {
        m_fx->portal.setFault(endpoint, Fault::httpStatus(500));
    } else if (failure == "drop") {
        m_fx->portal.setFault(endpoint, Fault::dropConnection());
    }
    const ApiResult result = waitFor(send(operation, file));
    QVERIFY(!result.ok());
    QCOMPARE(result.uploadStatus(), 400);
    // A dropped or failed upload was recorded exactly once, so the client does not repeat it by
    // itself, which could submit the same thing twice.
    QCOMPARE(m_fx->portal.requests(endpoint).size(), reachesPortal ? 1 : 0);
}

void TestRestUploads::getBlobBytes() {
    // Reads the portal's own media file from disk as the reference, so the comparison does not
    // depend on a second download. The check for emptiness keeps two empty results from passing as
    // equal.
    QFile original(LocalPortal::defaultMediaDir() + "/files/orientation-handbook.pdf");
    QVERIFY(original.open(QIODevice::ReadOnly));
    const QByteArray expected = original.readAll();
    QVERIFY(!expected.isEmpty());
    const ApiResult file = waitFor(DioClient().getBlob(
        m_fx->address(path(Endpoints::userFilesDownload)) + "?token=uf-7c1d2e90a4"));
    QVERIFY2(file.ok(), qPrintable(file.errorText));
    QCOMPARE(file.body, expected);
    QVERIFY(!file.isJson);

    // A JSON answer stays raw bytes too.
    const ApiResult json = waitFor(DioClient().getBlob(m_fx->address(path(Endpoints::quiz))));
    QVERIFY(json.ok());
    QVERIFY(json.body.startsWith("{"));
    // getBlob does not parse a successful answer, whatever its content: isJson stays false and
    // data undefined, so callers have to read body.
    QVERIFY(!json.isJson);
    QVERIFY(json.data.isUndefined());
}

void TestRestUploads::getBlobFailureReachesCaller() {
    const ApiResult result = waitFor(
        DioClient().getBlob(m_fx->address(path(Endpoints::userFilesDownload)) + "?token=unknown"));
    QVERIFY(!result.ok());
    QCOMPARE(int(result.error), int(ApiResult::Error::BadResponse));
    QCOMPARE(result.statusCode, 404);
    // On failure the JSON error is decoded even for a blob request, so the caller can show the
    // portal's message; success and failure therefore fill different fields of ApiResult.
    QCOMPARE(result.data.toObject().value("message"), QJsonValue("File not found."));
}

QEMI_TEST_MAIN(TestRestUploads)
#include "test_rest_uploads.moc"
