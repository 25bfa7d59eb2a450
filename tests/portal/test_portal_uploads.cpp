/*
 * Posts forms and JSON to an in-process portal, then checks the result from two sides: what the
 * portal object recorded and what its reading endpoints now return. For each test or data row,
 * init() sets up a new portal with seeded data, a client and a token, so counts of stored items
 * start afresh. postForm() sends with that token, and find() fetches one item again after a
 * change. Time comes from m_now, which the quiz test moves forward to reach the marking without
 * waiting.
 */
#include "local_portal.h"
#include "portal_client.h"

#include <QJsonArray>
#include <QTest>

// The portal's writing endpoints: what each one insists on, and the state it changes.
class TestPortalUploads : public QObject {
    Q_OBJECT

private slots:
    void init();
    void refusesFormsMissingRequiredPart_data();
    void refusesFormsMissingRequiredPart();
    void assignmentSubmissionMovesItToSubmitted();
    void contactMessageJoinsThread();
    void profileImageReplacesPicture();
    void feedbackIsKept();
    void quizSubmissionIsMarkedAfterDelay();
    void progressReportsAreKept();

private:
    PortalReply postForm(const QString& path, const QList<FormPart>& parts) {
        return m_client->postForm(path, parts, apiHeaders(m_token));
    }
    // Fetches the list again on each call and returns the item with this id, so results from
    // before and after a change can be compared. An unknown id gives an empty object, whose fields
    // are undefined and equal neither false nor null, so the checks on it fail.
    QJsonObject find(const QString& path, int id);

    std::unique_ptr<LocalPortal> m_portal;
    std::unique_ptr<PortalClient> m_client;
    QString m_token;
    QDateTime m_now;
};

namespace {

// The length is given because the data holds NUL bytes: counted as a C string it would stop after
// 8 of the 20 bytes, and the comparisons would no longer cover binary content.
const QByteArray png("\x89PNG\r\n\x1a\n\0\0\0\rIHDRfake", 20);

// A complete form that the portal accepts, with empty remarks. The order matters: one test
// compares it with the order received, and the same test replaces the assignment id by its index,
// 3.
QList<FormPart> assignmentForm() {
    return {{"remarks", ""},
            {"batch_id", "12"},
            {"user_id", "1207"},
            {"assignment_id", QByteArray::number(PortalSeed::assignmentOpen)},
            {"submissions_file", "zip bytes", "profile-page.zip"}};
}

} // namespace

void TestPortalUploads::init() {
    m_now = QDateTime(QDate(2024, 3, 4), QTime(10, 0));
    m_portal = std::make_unique<LocalPortal>();
    m_portal->setClock([this] { return m_now; });
    m_portal->reset(); // seed the dates against this clock
    QVERIFY(m_portal->listen());
    m_client = std::make_unique<PortalClient>(m_portal->baseUrl());
    // Issued after reset() and after the clock is set, so the token belongs to the seeded state
    // and its lifetime counts from m_now.
    m_token = m_portal->issueToken();
}

QJsonObject TestPortalUploads::find(const QString& path, int id) {
    for (const auto& item : m_client->get(path, apiHeaders(m_token)).json()["data"].toArray()) {
        if (item.toObject().value("id").toInt() == id)
            return item.toObject();
    }
    return {};
}

// Takes each complete form and drops one required part at a time, so a row fails for that part
// alone. This gives four rows for the assignment, three for feedback and two for contact, before
// the three special cases at the end.
void TestPortalUploads::refusesFormsMissingRequiredPart_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QList<FormPart>>("parts");
    QTest::addColumn<QString>("missing");
    const QList<FormPart> feedback{{"batch_id", "12"},
                                   {"feedback_message", "Great course"},
                                   {"attachment_file", "text", "notes.txt"}};
    const QList<FormPart> contact{
        {"attachment_file", "bytes", "photo.jpg"}, {"message", "hello"}, {"type", ".jpg"}};
    for (const auto& [path, parts] :
         {std::pair{QStringLiteral("/api/assignment/submit"), assignmentForm()},
          std::pair{QStringLiteral("/api/feedback/submit"), feedback},
          std::pair{QStringLiteral("/api/contact/submit"), contact}}) {
        for (const auto& omitted : parts) {
            // A form without one of these is still valid, so a row for it would wrongly expect a
            // 422.
            if (omitted.name == QLatin1String("remarks") ||
                (path.contains(QLatin1String("contact")) &&
                 omitted.name == QLatin1String("attachment_file")))
                continue; // optional parts
            QList<FormPart> rest = parts;
            rest.removeIf([&](const FormPart& p) { return p.name == omitted.name; });
            QTest::addRow("%s without %s", qPrintable(path), qPrintable(omitted.name))
                << path << rest << omitted.name;
        }
    }
    // The part has the right name but no file name, so it arrives as a plain text field and must
    // count as missing.
    QTest::newRow("profile image without file")
        << "/api/users/profileimage" << QList<FormPart>{{"profile_image", "not a file part"}}
        << "profile_image";
    QTest::newRow("profile image not a picture")
        << "/api/users/profileimage" << QList<FormPart>{{"profile_image", "text", "cv.txt"}}
        << "profile_image";
    // Both parts are present but empty and there is no file, so there is nothing to send on. The
    // portal reports this under "message".
    QTest::newRow("contact without text or file")
        << "/api/contact/submit" << QList<FormPart>{{"message", ""}, {"type", ""}} << "message";
}

void TestPortalUploads::refusesFormsMissingRequiredPart() {
    QFETCH(QString, path);
    QFETCH(QList<FormPart>, parts);
    QFETCH(QString, missing);
    const PortalReply reply = postForm(path, parts);
    QCOMPARE(reply.status, 422);
    QCOMPARE(reply.json()["success"], QJsonValue(false));
    QVERIFY(!reply.json()["message"].toString().isEmpty());
    // The error has to be filed under the part at fault; the status alone would also pass if the
    // portal had refused the form for another reason.
    QVERIFY2(reply.json()["errors"].toObject().contains(missing), reply.body.constData());
    // The portal is new for each row, so an empty list means that the refused form was not stored.
    QVERIFY(m_portal->assignmentSubmissions().isEmpty());
    QVERIFY(m_portal->feedbackSubmissions().isEmpty());
    QVERIFY(m_portal->contactSubmissions().isEmpty());
}

void TestPortalUploads::assignmentSubmissionMovesItToSubmitted() {
    QCOMPARE(find("/api/assignment", PortalSeed::assignmentOpen)["submitted"], QJsonValue(false));
    const PortalReply reply = postForm("/api/assignment/submit", assignmentForm());
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.json()["success"], QJsonValue(true));
    const QJsonObject after = find("/api/assignment", PortalSeed::assignmentOpen);
    QCOMPARE(after["submitted"], QJsonValue(true));
    // The field must be present and null: a missing one would be undefined, which is not equal to
    // null.
    QCOMPARE(after["result"], QJsonValue(QJsonValue::Null));

    QCOMPARE(m_portal->assignmentSubmissions().size(), 1);
    QCOMPARE(m_portal->assignmentSubmissions().first().fileName,
             QStringLiteral("profile-page.zip"));
    // Looks at the request as it arrived, to check that the multipart body keeps the order in
    // which the parts were given.
    const RecordedRequest record = m_portal->requests("/api/assignment/submit").first();
    QStringList order;
    for (const auto& part : record.multipart)
        order << part.name;
    QCOMPARE(order,
             QStringList({"remarks", "batch_id", "user_id", "assignment_id", "submissions_file"}));
    // "zip bytes" is 9 bytes long, so nothing was added or cut on the way.
    QCOMPARE(record.field("submissions_file")->size(), qint64(9));
    QVERIFY(record.field("submissions_file")->isFile);
    QCOMPARE(record.header("authorization"), "Bearer " + m_token.toUtf8());

    // Once handed in it cannot be handed in again; a rejected one can, until its due date.
    QCOMPARE(postForm("/api/assignment/submit", assignmentForm()).status, 422);
    QList<FormPart> rejected = assignmentForm();
    // Changes just the assignment id, so the differing answers to the next two posts come from the
    // state of the assignment and not from the form.
    rejected[3].data = QByteArray::number(PortalSeed::assignmentRejectedOpen);
    QCOMPARE(postForm("/api/assignment/submit", rejected).status, 200);
    rejected[3].data = QByteArray::number(PortalSeed::assignmentRejectedClosed);
    QCOMPARE(postForm("/api/assignment/submit", rejected).status, 422);
}

// One post with both text and file becomes two messages in the thread: the text at index "before",
// then the attachment as the last entry. The file must be downloadable from the address in that
// entry, and the thread read over HTTP must agree with the one the portal holds.
void TestPortalUploads::contactMessageJoinsThread() {
    const qsizetype before = m_portal->thread().size();
    const PortalReply reply =
        postForm("/api/contact/submit", {{"attachment_file", "%PDF-1.4 tiny", "My Notes.PDF"},
                                         {"message", "Here are my notes"},
                                         {"type", ".pdf"}});
    QCOMPARE(reply.status, 200);
    const QList<ChatMessage> thread = m_portal->thread();
    QCOMPARE(thread.size(), before + 2);
    QCOMPARE(thread.at(before).text, QStringLiteral("Here are my notes"));
    QVERIFY(thread.at(before).isFromUserOne);
    QCOMPARE(thread.at(before).side, QStringLiteral("right"));
    const QString attachment = thread.last().text;
    QVERIFY(attachment.startsWith(QStringLiteral("files:") + m_portal->baseUrl().toString() +
                                  "/uploads/chat/"));
    // The space in the name turns into a hyphen so that it fits in a URL, while the upper-case
    // extension stays, although the type was sent as ".pdf".
    QVERIFY(attachment.endsWith(QStringLiteral("My-Notes.PDF")));
    // mid(6) cuts off the "files:" prefix, and path() drops the host because the client already
    // has the base address.
    QCOMPARE(m_client->get(QUrl(attachment.mid(6)).path()).body, QByteArray("%PDF-1.4 tiny"));

    const QJsonArray shown = m_client->get("/api/contact/showMessage", apiHeaders(m_token))
                                 .value("data.0.formatted_messages")
                                 .toArray();
    QCOMPARE(shown.size(), before + 2);
    QCOMPARE(shown.last()["text"].toString(), attachment);
}

void TestPortalUploads::profileImageReplacesPicture() {
    const QString old = m_portal->profileImageName();
    const PortalReply reply =
        postForm("/api/users/profileimage", {{"profile_image", png, "me.png"}});
    QCOMPARE(reply.status, 200);
    const QString name = m_portal->profileImageName();
    // The stored picture gets a new name, and the profile must hand out that name, since the
    // download address is built from it.
    QVERIFY(name != old);
    QCOMPARE(m_portal->profileImage(), png);
    QCOMPARE(m_client->get("/api/profile", apiHeaders(m_token))
                 .value("data.data.profile_image")
                 .toString(),
             name);
    // Fetched without a token: the picture's address works on its own. Comparing the whole body
    // shows that the binary data survived both ways.
    const PortalReply picture = m_client->get("/uploads/profileimage/" + name);
    QCOMPARE(picture.body, png);
    QCOMPARE(picture.header("Content-Type"), QByteArray("image/png"));
}

void TestPortalUploads::feedbackIsKept() {
    // An empty message is accepted here, while a form without that part is refused: the portal
    // insists that the part is there, not that it has text.
    const PortalReply reply =
        postForm("/api/feedback/submit",
                 {{"batch_id", "12"}, {"feedback_message", ""}, {"attachment_file", png, "a.png"}});
    QCOMPARE(reply.status, 201);
    QCOMPARE(m_portal->feedbackSubmissions().size(), 1);
    QCOMPARE(m_portal->feedbackSubmissions().first().message, QString());
    QCOMPARE(m_portal->feedbackSubmissions().first().fileData, png);
}

void TestPortalUploads::quizSubmissionIsMarkedAfterDelay() {
    // The delay runs on the portal's clock, so it passes when m_now moves and not while the test
    // runs.
    m_portal->setQuizMarkingDelay(std::chrono::seconds(3));
    const QJsonObject body{{"quiz_id", PortalSeed::quizOpen},
                           {"batch_id", "12"},
                           {"answer", QJsonArray{"<body>", "alt", "<link>", QJsonValue()}},
                           {"message", "Auto Submited"}};
    const PortalReply reply = m_client->postJson("/api/quiz/submit", body, apiHeaders(m_token));
    QCOMPARE(reply.json()["success"], QJsonValue(true));

    // Between submission and marking the attempt is already used up, but the result is still null.
    QJsonObject quiz = find("/api/quiz", PortalSeed::quizOpen);
    QCOMPARE(quiz["submitted"], QJsonValue(true));
    QCOMPARE(quiz["attempts_left"], QJsonValue(0));
    QCOMPARE(quiz["result"], QJsonValue(QJsonValue::Null));

    // Moves exactly the delay, so the result has to be there at the very second it falls due. No
    // further call triggers the marking: reading the quiz list is enough.
    m_now = m_now.addSecs(3);
    quiz = find("/api/quiz", PortalSeed::quizOpen);
    QCOMPARE(quiz["result"], QJsonValue(QJsonObject{{"results_numbers", 2}, {"result", "pass"}}));
    // The answers are kept as sent, including the null in last place, so positions still line up
    // with the questions.
    QCOMPARE(m_portal->quizSubmissions().first().answer, body["answer"].toArray());

    // No attempt left: the portal says no with success false.
    const PortalReply again = m_client->postJson("/api/quiz/submit", body, apiHeaders(m_token));
    // The refusal comes with status 200, unlike the 422 of the forms, so a caller has to look at
    // "success". The count below shows that the second attempt was not stored.
    QCOMPARE(again.status, 200);
    QCOMPARE(again.json()["success"], QJsonValue(false));
    QCOMPARE(m_portal->quizSubmissions().size(), 1);
}

void TestPortalUploads::progressReportsAreKept() {
    // The second span ends before it starts and is still accepted; the check at the end expects
    // both spans back unchanged.
    const QJsonArray watching{QJsonObject{{"start", 0}, {"end", 30}},
                              QJsonObject{{"start", 200}, {"end", 0}}};
    QCOMPARE(
        m_client
            ->postJson(
                "/api/course/progress",
                {{"batch_id", 12}, {"category_id", 31}, {"video_id", 501}, {"watching", watching}},
                apiHeaders(m_token))
            .status,
        200);
    // Null ids and a span without an end are refused as a whole. The single report counted
    // afterwards is the first one, so nothing of this request was kept.
    QCOMPARE(m_client
                 ->postJson("/api/course/progress",
                            {{"batch_id", QJsonValue()},
                             {"category_id", QJsonValue()},
                             {"video_id", QJsonValue()},
                             {"watching", QJsonArray{QJsonObject{{"start", 0}}}}},
                            apiHeaders(m_token))
                 .status,
             422);
    QCOMPARE(m_portal->progressReports().size(), 1);
    QCOMPARE(m_portal->progressReports().first().watching, watching);
    // Compared as a JSON value, so the id must still be a number: the string "501" would not be
    // equal.
    QCOMPARE(m_portal->progressReports().first().videoId, QJsonValue(501));
}

QTEST_GUILESS_MAIN(TestPortalUploads)
#include "test_portal_uploads.moc"
