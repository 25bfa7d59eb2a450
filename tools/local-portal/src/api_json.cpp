/*
 * Turns the portal's state into the JSON answers of its read endpoints. Each body function reads a
 * const PortalContext, builds an array or object and hands it to envelope(), so the answers share
 * one outer shape. Stored paths go through ctx.url() to become links, and values that may be
 * absent go through optional(). Nothing here changes state: the route handlers look up records and
 * settle quiz marks before they call in.
 */
#include "api_json.h"

#include "local_portal_seed.h"

#include <QJsonArray>

namespace {

const QString batchTitle = QStringLiteral("Web Development - Batch 12");

// An absent value becomes JSON null instead of a missing key, so clients find the key in either
// case. The one place that leaves a key out on purpose is the "result" of an assignment.
QJsonValue optional(const std::optional<QString>& value) {
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

QJsonValue optional(const std::optional<int>& value) {
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

// The dates derive from the day the student joined: created 14 days before it, updated three days
// after that. A join on 24 January gives 10 and 13 January.
QJsonObject batchJson(const PortalContext& ctx) {
    const QDateTime created = ctx.state.joinedAt.addDays(-14);
    return {
        {"id", PortalSeed::batchId},          {"title", batchTitle},
        {"protection", "watermark"},          {"allowed_ips", 2},
        {"created_at", laravelTime(created)}, {"updated_at", laravelTime(created.addDays(3))},
        {"deleted_at", QJsonValue::Null},
    };
}

// Prints the clock time of the given QDateTime as it stands, without converting or naming a zone,
// unlike laravelTime().
QString sqlTime(const QDateTime& time) {
    return time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The times come from the session itself, so a client sees the same expiry that the session record
// holds. updated_at repeats the creation time.
QJsonObject tokenJson(const SessionStore::Session& session) {
    return {
        {"id", session.recordId},
        {"user_id", PortalSeed::studentId},
        {"client_id", 3},
        {"name", "QEMI Desktop"},
        {"scopes", QJsonArray()},
        {"revoked", false},
        {"created_at", sqlTime(session.createdAt)},
        {"updated_at", sqlTime(session.createdAt)},
        {"expires_at", sqlTime(session.expiresAt)},
    };
}

// Combines two sources: personal data comes from the state, the hardware id from the session
// store. The id is null while no device is registered.
QJsonObject studentJson(const PortalContext& ctx) {
    const auto& s = ctx.state;
    return {
        {"id", PortalSeed::studentId},
        {"name", s.studentName},
        {"father_name", s.fatherName},
        {"email", s.email},
        {"phone", s.phone},
        {"image", QJsonValue::Null},
        {"profile_image", s.profileImageName},
        {"roll_no", s.rollNo},
        {"google_id", "104857392018475629301"},
        {"hardware_id", ctx.sessions.hasDevice() ? QJsonValue(ctx.sessions.device())
                                                 : QJsonValue(QJsonValue::Null)},
        {"status", 1},
        {"verify", 1},
        {"zoom_link", ctx.url(QStringLiteral("/meeting/j/84512345678?pwd=qemiClass"))},
        {"address", s.address},
        {"batch", QJsonArray{batchJson(ctx)}},
        {"created_at", laravelTime(s.joinedAt)},
        {"updated_at", laravelTime(s.joinedAt.addDays(1))},
    };
}

QString welcomeMessage(const PortalContext& ctx) {
    // The name is escaped because it lands inside HTML: "A & B" becomes "A &amp; B". Both values
    // go into a single arg() call, which replaces the markers in one pass, so a "%2" inside a name
    // would stay plain text.
    return QStringLiteral(
               "<h2>Welcome back, %1!</h2>"
               "<p>This week we start <b>HTML &amp; CSS Fundamentals</b>. Watch the lectures in "
               "order, then try the quiz before Friday.</p>"
               "<p>Questions? Write to us under <i>Contact us</i>, read <a href=\"%2\">about "
               "QEMI</a> or the <a href=\"https://developer.mozilla.org/en-US/\">MDN guides</a>."
               "</p>")
        .arg(ctx.state.studentName.toHtmlEscaped(), ctx.url(QStringLiteral("/org/about")));
}

// Absence has two levels: no record at all gives null, while a record without marks or verdict
// gives an object with null in that field. Clients have to handle both, as a quiz can be marked
// without a number.
QJsonValue quizResult(const std::optional<QuizResultRecord>& result) {
    if (!result)
        return QJsonValue::Null;
    return QJsonObject{{"results_numbers", optional(result->marks)},
                       {"result", optional(result->verdict)}};
}

QJsonObject chatJson(const ChatMessage& m) {
    return {
        {"text", m.text},
        {"side", m.side},
        {"timestamp", m.timestamp},
        {"senderName", m.senderName},
        {"senderAvatar", m.senderAvatar},
        {"isFromUserOne", m.isFromUserOne},
    };
}

} // namespace

// The read endpoints put their payload under "data". Paths used in faults, such as
// "data.0.is_link", depend on this shape.
QJsonObject envelope(const QJsonValue& data, const QString& message) {
    return {{"success", true}, {"message", message}, {"data", data}};
}

// Converts to UTC first, because the trailing Z is literal text and would be wrong on any other
// zone's clock time: 14:00 at UTC+5 is written as 09:00. The six fraction digits are literal too,
// so milliseconds are dropped.
QString laravelTime(const QDateTime& time) {
    return time.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'.000000Z'"));
}

// Due dates use this form. No conversion is done, so the reader gets the clock time of the stored
// value and has to know its zone.
QString localTime(const QDateTime& time) {
    return time.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
}

// The student ends up at "data.data" in the finished answer, because this object has a "data" key
// of its own and envelope() wraps it in another. The batch is sent twice, next to the student and
// inside it.
QJsonObject profileBody(const PortalContext& ctx, const SessionStore::Session& session) {
    const QJsonObject data{
        {"announcement_stripe", "<p>Mid-term quizzes open on <b>Monday</b>. <a "
                                "href=\"https://qemi.example/schedule\">See the schedule</a></p>"},
        {"dynamic_options", QJsonObject{{"title", "Career Guide"},
                                        {"secondary_title", "Plan Your Next Step"},
                                        {"url", ctx.url(QStringLiteral("/org/career-guide"))}}},
        {"welcome_message", welcomeMessage(ctx)},
        {"welcome_video", ctx.url(QStringLiteral("/media/welcome/welcome.mp4"))},
        {"thumbnail", ctx.url(QStringLiteral("/media/images/welcome-thumbnail.png"))},
        {"batch", QJsonArray{batchJson(ctx)}},
        {"token", tokenJson(session)},
        {"data", studentJson(ctx)},
    };
    return envelope(data, QStringLiteral("Profile fetched successfully."));
}

QJsonObject categoriesBody(const PortalContext& ctx) {
    QJsonArray list;
    const QDateTime created = ctx.state.joinedAt.addDays(-10);
    for (const auto& c : ctx.state.categories) {
        list.append(QJsonObject{
            {"id", c.id},
            {"title", c.title},
            {"type", c.type},
            {"created_at", laravelTime(created)},
            {"updated_at", laravelTime(created.addDays(2))},
            {"deleted_at", QJsonValue::Null},
            {"batch_id", optional(c.batchId)},
        });
    }
    return envelope(list, QStringLiteral("Categories fetched successfully."));
}

// Filters the lectures by category. A category without lectures yields an empty list with success
// true; whether the category exists is for the caller to check.
QJsonObject videosBody(const PortalContext& ctx, int categoryId) {
    QJsonArray list;
    for (const auto& v : ctx.state.videos) {
        if (v.categoryId != categoryId)
            continue;
        list.append(QJsonObject{
            {"id", v.id},
            {"title", v.title},
            {"course_description", optional(v.description)},
            {"batch_id", v.batchId},
            {"category_id", v.categoryId},
            {"is_link", v.isLink},
            {"video_path", ctx.url(v.mediaPath)},
            {"thumbnail", v.thumbnailPath ? QJsonValue(ctx.url(*v.thumbnailPath))
                                          : QJsonValue(QJsonValue::Null)},
            {"notes",
             v.notesPath ? QJsonValue(ctx.url(*v.notesPath)) : QJsonValue(QJsonValue::Null)},
        });
    }
    return envelope(list, QStringLiteral("Videos fetched successfully."));
}

// Shows each quiz as the state holds it now. Marks that have become due appear only if the caller
// has settled them first, which the quiz list handler does. "time" is the number of minutes
// written as text, so 10 becomes "10".
QJsonObject quizListBody(const PortalContext& ctx) {
    QJsonArray list;
    for (const auto& q : ctx.state.quizzes) {
        list.append(QJsonObject{
            {"id", q.id},
            {"quiz_title", q.title},
            {"quiz_description", q.description},
            {"batch_id", PortalSeed::batchIdText},
            {"batch_title", batchTitle},
            {"attemp", q.attempts},
            {"time", QString::number(q.minutes)},
            {"due_date", localTime(q.due)},
            {"submitted", q.submitted},
            {"attempts_left", q.attemptsLeft},
            {"result", quizResult(q.result)},
        });
    }
    return envelope(list, QStringLiteral("Quizzes fetched successfully."));
}

// "attempt" counts the attempts already used: with 3 allowed and 2 left it is 1. The list's
// "attemp" is the number allowed, so the two keys must not be mixed up. The correct answer of each
// question is left out, since it would give the marking away to the client.
QJsonObject quizDetailBody(const PortalContext&, const QuizRecord& q) {
    QJsonArray questions;
    for (const auto& question : q.questions) {
        questions.append(QJsonObject{{"question", question.question},
                                     {"options", QJsonArray::fromStringList(question.options)}});
    }
    const QJsonObject data{
        {"id", q.id},
        {"quiz_title", q.title},
        {"quiz_description", q.description},
        {"batch_id", PortalSeed::batchIdText},
        {"attempt", q.attempts - q.attemptsLeft},
        {"time", QString::number(q.minutes)},
        {"questions", questions},
    };
    return envelope(data, QStringLiteral("Quiz fetched successfully."));
}

QJsonObject assignmentsBody(const PortalContext& ctx) {
    QJsonArray list;
    for (const auto& a : ctx.state.assignments) {
        QJsonObject item{
            {"id", a.id},
            {"batch_id", PortalSeed::batchIdText},
            {"batch_title", batchTitle},
            {"assignment_title", a.title},
            {"assignment_description", a.description},
            {"due_date", localTime(a.due)},
            {"submitted", a.submitted},
            {"rejected", a.rejected},
        };
        // The result has three forms that clients must tell apart: an explicit null, an object
        // whose fields may each be null, and no "result" key at all when neither branch applies.
        // Merging the branches would lose the case without a key.
        if (a.resultForm == AssignmentRecord::ResultForm::Null) {
            item.insert("result", QJsonValue::Null);
        } else if (a.resultForm == AssignmentRecord::ResultForm::Present) {
            item.insert("result", QJsonObject{{"assignment_title", optional(a.result.title)},
                                              {"total_numbers", optional(a.result.totalNumbers)},
                                              {"result", optional(a.result.result)},
                                              {"status", optional(a.result.status)},
                                              {"remarks", optional(a.result.remarks)}});
        }
        list.append(item);
    }
    return envelope(list, QStringLiteral("Assignments fetched successfully."));
}

// Names and pictures are taken from the current state rather than stored with each message, so a
// new profile picture shows on the student's old messages as well.
QList<ChatMessage> chatMessages(const PortalContext& ctx) {
    QList<ChatMessage> messages;
    const QString studentAvatar =
        ctx.url(QStringLiteral("/uploads/profileimage/") + ctx.state.profileImageName);
    const QString staffAvatar = ctx.url(QStringLiteral("/uploads/profileimage/staff-support.png"));
    for (const auto& r : ctx.state.thread) {
        ChatMessage m;
        // An attachment takes the place of the text: the message then reads "files:" followed by
        // the link, and r.text is not sent.
        m.text = r.attachmentPath ? QStringLiteral("files:") + ctx.url(*r.attachmentPath) : r.text;
        m.side = r.fromStudent ? QStringLiteral("right") : QStringLiteral("left");
        m.timestamp = r.timestamp;
        m.senderName = r.fromStudent ? ctx.state.studentName : QStringLiteral("QEMI Support");
        m.senderAvatar = r.fromStudent ? studentAvatar : staffAvatar;
        m.isFromUserOne = r.fromStudent;
        messages.append(m);
    }
    return messages;
}

// The thread is wrapped in an array of one conversation, so its messages sit at
// "data.0.formatted_messages".
QJsonObject threadBody(const PortalContext& ctx) {
    QJsonArray formatted;
    for (const auto& m : chatMessages(ctx))
        formatted.append(chatJson(m));
    const QJsonObject conversation{{"formatted_messages", formatted},
                                   {"id", PortalSeed::chatThreadId}};
    return envelope(QJsonArray{conversation}, QStringLiteral("Messages fetched successfully."));
}

// No link is given here. The client passes download_token to the download endpoint, which finds
// the file by it, so the token has to identify one file.
QJsonObject userFilesBody(const PortalContext& ctx) {
    QJsonArray list;
    for (const auto& f : ctx.state.userFiles) {
        list.append(QJsonObject{
            {"id", f.id},
            {"file_name", optional(f.name)},
            {"type", optional(f.type)},
            {"file_size", optional(f.size)},
            {"date", optional(f.date)},
            {"download_token", f.downloadToken},
        });
    }
    return envelope(list, QStringLiteral("Files fetched successfully."));
}

QJsonObject notesBody(const PortalContext& ctx) {
    QJsonArray list;
    for (const auto& n : ctx.state.notes) {
        list.append(QJsonObject{{"id", n.id},
                                {"file_name", n.fileName},
                                {"file_path", ctx.url(n.path)},
                                {"description", n.description}});
    }
    return envelope(list, QStringLiteral("Documents fetched successfully."));
}

// Unlike the user's files, a certificate carries both a token and a direct link.
QJsonObject certificatesBody(const PortalContext& ctx) {
    QJsonArray list;
    for (const auto& c : ctx.state.certificates) {
        list.append(QJsonObject{{"id", c.id},
                                {"file_name", c.fileName},
                                {"download_token", c.downloadToken},
                                {"file_path", ctx.url(c.path)},
                                {"type", c.type}});
    }
    return envelope(list, QStringLiteral("Certificates fetched successfully."));
}
