/*
 * Requests a list of endpoints from a local portal and checks each JSON answer against a textual
 * description of its fields. The data function supplies the path, an optional POST body and the
 * shape lines. The test function fetches the answer, lets select() gather the records a line names
 * and passes each of their fields to hasType(). One portal, client and token, made in
 * initTestCase(), serve all rows.
 */
#include "local_portal.h"
#include "portal_client.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

// Every read endpoint answers in the shape its client parses strictly: key names, types, nesting
// and null only where a record allows it. A shape line reads "selector: key:type key:type?", where
// the selector walks objects by key and arrays by "[]", and "?" admits null.
class TestPortalApiShapes : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void answersInDocumentedShape_data();
    void answersInDocumentedShape();

private:
    // Declared before the client, so it is destroyed after it.
    LocalPortal m_portal;
    std::unique_ptr<PortalClient> m_client;
    QString m_token;
};

namespace {

// A type name not listed here gives false, so a misspelt shape line fails instead of passing. A
// missing key arrives as an undefined value, which matches no type either.
bool hasType(const QJsonValue& value, const QString& type) {
    // JSON numbers are read as doubles here. toInteger() falls back to 0 for a fraction, so 2.5 is
    // compared with 0 and refused, while 12 equals 12 and passes.
    if (type == QLatin1String("int"))
        return value.isDouble() && value.toDouble() == double(value.toInteger());
    if (type == QLatin1String("string"))
        return value.isString();
    if (type == QLatin1String("bool"))
        return value.isBool();
    if (type == QLatin1String("array"))
        return value.isArray();
    if (type == QLatin1String("object"))
        return value.isObject();
    if (type == QLatin1String("date")) // ISO 8601 date-time text
        return value.isString() &&
               QDateTime::fromString(value.toString(), Qt::ISODateWithMs).isValid();
    // The prefix test admits both http and https; a relative address has no scheme and fails.
    if (type == QLatin1String("url"))
        return value.isString() &&
               QUrl(value.toString()).scheme().startsWith(QLatin1String("http"));
    return false;
}

// The values a selector names, walking every element of arrays marked "[]".
QList<QJsonValue> select(const QJsonValue& root, const QString& selector) {
    // Holds every value reached so far, and each step replaces the list with the children. For
    // "data.batch[]" it goes from the root to the data object, then to the elements of its batch
    // array.
    QList<QJsonValue> current{root};
    if (selector.isEmpty())
        return current;
    for (QString step : selector.split(QLatin1Char('.'))) {
        const bool each = step.endsWith(QLatin1String("[]"));
        if (each)
            step.chop(2);
        QList<QJsonValue> next;
        for (const auto& value : current) {
            // A step that is just "[]" has no name left after the chop and walks the current value
            // itself, as an array inside an array needs.
            const QJsonValue child = step.isEmpty() ? value : value.toObject().value(step);
            if (each) {
                // Something that is not an array counts as empty here and adds nothing to the
                // list.
                for (const auto& element : child.toArray())
                    next.append(element);
            } else {
                // A missing key is still added, as an undefined value, so the caller reports that
                // the selector is not an object.
                next.append(child);
            }
        }
        current = next;
    }
    return current;
}

} // namespace

void TestPortalApiShapes::initTestCase() {
    QVERIFY(m_portal.listen());
    m_client = std::make_unique<PortalClient>(m_portal.baseUrl());
    m_token = m_portal.issueToken();
}

void TestPortalApiShapes::answersInDocumentedShape_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QJsonObject>("body"); // POST when not empty
    QTest::addColumn<QStringList>("shape");
    // Starts with the colon, so the selector is empty and select() returns the root itself.
    const QString envelope = QStringLiteral(": success:bool message:string");

    // dynamic_options may be null, in which case the last shape line selects a single null and the
    // test skips it. The two batch lines differ only in depth: one is beside the inner data
    // object, the other within it.
    QTest::newRow("profile")
        << "/api/profile" << QJsonObject()
        << QStringList{envelope + " data:object",
                       "data: announcement_stripe:string dynamic_options:object? "
                       "welcome_message:string welcome_video:url thumbnail:url batch:array "
                       "token:object data:object",
                       "data.data: id:int name:string father_name:string email:string "
                       "phone:string profile_image:string? roll_no:string? google_id:string? "
                       "hardware_id:string? status:int verify:int zoom_link:string? "
                       "address:string? batch:array",
                       "data.batch[]: id:int title:string protection:string allowed_ips:int "
                       "created_at:string updated_at:string",
                       "data.data.batch[]: id:int title:string protection:string "
                       "allowed_ips:int created_at:string updated_at:string",
                       "data.token: id:string user_id:int client_id:int name:string "
                       "scopes:array revoked:bool created_at:string updated_at:string "
                       "expires_at:string",
                       "data.dynamic_options: title:string secondary_title:string url:url"};
    QTest::newRow("categories")
        << "/api/categories" << QJsonObject()
        << QStringList{envelope + " data:array",
                       "data[]: id:int title:string type:int created_at:date updated_at:date "
                       "deleted_at:date? batch_id:int?"};
    // The only row with a body, hence the only one sent as POST.
    QTest::newRow("videos")
        << "/api/categoryWise/Videos"
        << QJsonObject{{"category_id", PortalSeed::categoryGettingStarted}, {"batch_id", 12}}
        << QStringList{envelope + " data:array",
                       "data[]: id:int title:string course_description:string? batch_id:int "
                       "category_id:int is_link:bool video_path:url thumbnail:url? notes:url?"};
    // Field names and types are pinned per endpoint and must not be evened out: batch_id is a
    // string here but an integer for videos, and "attemp" here is "attempt" in the quiz details.
    // The last line selects one result per quiz, of which the null ones are skipped.
    QTest::newRow("quizzes")
        << "/api/quiz" << QJsonObject()
        << QStringList{envelope + " data:array",
                       "data[]: id:int quiz_title:string quiz_description:string "
                       "batch_id:string batch_title:string attemp:int time:string due_date:date "
                       "submitted:bool attempts_left:int result:object?",
                       "data[].result: results_numbers:int? result:string?"};
    // The query is part of the path and is parsed by QUrl; the empty body keeps the request a GET.
    QTest::newRow("quiz details")
        << "/api/quiz/details?quiz_id=101" << QJsonObject()
        << QStringList{envelope + " data:object",
                       "data: id:int quiz_title:string quiz_description:string batch_id:string "
                       "attempt:int time:string questions:array",
                       "data.questions[]: question:string options:array"};
    QTest::newRow("assignments")
        << "/api/assignment" << QJsonObject()
        << QStringList{envelope + " data:array",
                       "data[]: id:int batch_id:string batch_title:string "
                       "assignment_title:string assignment_description:string due_date:date "
                       "submitted:bool rejected:bool"};
    // The last selector gathers the messages of all entries into one list, so it needs at least
    // one message overall, not one in each entry.
    QTest::newRow("thread")
        << "/api/contact/showMessage" << QJsonObject()
        << QStringList{envelope + " data:array", "data[]: formatted_messages:array id:int",
                       "data[].formatted_messages[]: text:string side:string timestamp:string "
                       "senderName:string senderAvatar:url isFromUserOne:bool"};
    QTest::newRow("course notes")
        << "/api/document/files" << QJsonObject()
        << QStringList{envelope + " data:array",
                       "data[]: id:int file_name:string file_path:url description:string"};
    QTest::newRow("user files")
        << "/api/users/files" << QJsonObject()
        << QStringList{envelope + " data:array",
                       "data[]: id:int file_name:string? type:string? file_size:string? "
                       "date:string? download_token:string?"};
    QTest::newRow("certificates")
        << "/api/users/certificates" << QJsonObject()
        << QStringList{envelope + " data:array",
                       "data[]: id:int file_name:string download_token:string file_path:url "
                       "type:string"};
}

void TestPortalApiShapes::answersInDocumentedShape() {
    QFETCH(QString, path);
    QFETCH(QJsonObject, body);
    QFETCH(QStringList, shape);
    const PortalReply reply = body.isEmpty() ? m_client->get(path, apiHeaders(m_token))
                                             : m_client->postJson(path, body, apiHeaders(m_token));
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.header("Content-Type"), QByteArray("application/json"));
    // A body that is not a JSON object becomes an empty one and fails at the envelope line.
    const QJsonValue root = QJsonDocument::fromJson(reply.body).object();

    for (const QString& line : shape) {
        // Only the first colon divides the line: "data: id:int name:string" gives the selector
        // "data" and the rest " id:int name:string", which is then split at spaces.
        const QString selector = line.section(QLatin1Char(':'), 0, 0);
        const QList<QJsonValue> records = select(root, selector);
        // An empty array would leave the fields unchecked, so the portal's data must hold at least
        // one record for each selector.
        QVERIFY2(!records.isEmpty(), qPrintable("nothing at " + selector));
        for (const auto& record : records) {
            if (record.isNull())
                continue; // a nullable record, admitted by its parent's shape
            QVERIFY2(record.isObject(), qPrintable(selector + " is not an object"));
            const auto fields =
                line.section(QLatin1Char(':'), 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            for (const QString& field : fields) {
                const QString key = field.section(QLatin1Char(':'), 0, 0);
                QString type = field.section(QLatin1Char(':'), 1);
                // "phone:string?" becomes the type "string" plus leave to be null. The key must
                // still be present, because a missing one is undefined rather than null.
                const bool nullable = type.endsWith(QLatin1Char('?'));
                if (nullable)
                    type.chop(1);
                const QJsonValue value = record.toObject().value(key);
                const bool ok = hasType(value, type) || (nullable && value.isNull());
                // The value is wrapped in an array for the message because a QJsonDocument holds
                // only an array or an object at its top level.
                QVERIFY2(ok, qPrintable(
                                 QStringLiteral("%1.%2 should be %3 but is %4")
                                     .arg(selector, key, field.section(':', 1),
                                          QString::fromUtf8(QJsonDocument(QJsonArray{value})
                                                                .toJson(QJsonDocument::Compact)))));
            }
        }
    }
}

QTEST_GUILESS_MAIN(TestPortalApiShapes)
#include "test_portal_api_shapes.moc"
