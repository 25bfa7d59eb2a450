/*
 * Answers the requests under /__test/ by calling the portal's own methods and writing its records
 * out as JSON. handleTestControl cuts the prefix off the path, reads the body and tries the
 * controls in turn; the first match on path and method answers, and whatever is left gets a 404.
 * The clock control also keeps a running offset in LocalPortalPrivate, so its moves add up.
 */
#include "fault_play.h"
#include "local_portal_p.h"
#include "request_record.h"

#include <QJsonArray>
#include <QJsonDocument>

// Loopback-only controls under /__test/ for tests that drive the portal as a separate process.

namespace {

// An empty body, malformed JSON or an array all give an empty object. Fields read from it then
// fall back to an empty string or 0 instead of failing.
QJsonObject bodyObject(const HttpRequest& request) {
    return QJsonDocument::fromJson(request.body).object();
}

HttpResponse ok(QJsonObject extra = {}) {
    // Inserted last, so it replaces any success key in extra.
    extra.insert("success", true);
    return HttpResponse::json(extra);
}

QJsonArray toJson(const QList<QuizSubmission>& list) {
    QJsonArray out;
    for (const auto& s : list)
        out.append(QJsonObject{{"quiz_id", s.quizId},
                               {"batch_id", s.batchId},
                               {"answer", s.answer},
                               {"message", s.message}});
    return out;
}

QJsonArray toJson(const QList<ProgressReport>& list) {
    QJsonArray out;
    for (const auto& r : list)
        out.append(QJsonObject{{"batch_id", r.batchId},
                               {"category_id", r.categoryId},
                               {"video_id", r.videoId},
                               {"watching", r.watching}});
    return out;
}

// The file's content is left out and only its size in bytes is reported, as in the two overloads
// below.
QJsonArray toJson(const QList<AssignmentSubmission>& list) {
    QJsonArray out;
    for (const auto& s : list)
        out.append(QJsonObject{{"assignment_id", s.assignmentId},
                               {"batch_id", s.batchId},
                               {"user_id", s.userId},
                               {"remarks", s.remarks},
                               {"file_name", s.fileName},
                               {"file_size", s.fileData.size()}});
    return out;
}

QJsonArray toJson(const QList<FeedbackSubmission>& list) {
    QJsonArray out;
    for (const auto& s : list)
        out.append(QJsonObject{{"batch_id", s.batchId},
                               {"feedback_message", s.message},
                               {"file_name", s.fileName},
                               {"file_size", s.fileData.size()}});
    return out;
}

QJsonArray toJson(const QList<ContactSubmission>& list) {
    QJsonArray out;
    for (const auto& s : list)
        out.append(QJsonObject{{"message", s.message},
                               {"type", s.type},
                               {"file_name", s.fileName},
                               {"file_size", s.fileData.size()}});
    return out;
}

QJsonArray toJson(const QList<ChatMessage>& list) {
    QJsonArray out;
    for (const auto& m : list)
        out.append(QJsonObject{{"text", m.text},
                               {"side", m.side},
                               {"timestamp", m.timestamp},
                               {"senderName", m.senderName},
                               {"senderAvatar", m.senderAvatar},
                               {"isFromUserOne", m.isFromUserOne}});
    return out;
}

// The connections that carried requests since the portal started, by the User-Agent of their
// first request.
QJsonObject connectionsJson(const LocalPortalPrivate& d) {
    QJsonObject byAgent;
    int count = 0;
    // Without a server the map is empty and the count is 0. Otherwise the count is the sum over
    // the agents: 2 connections from one and 1 from another give 3.
    const auto counts = d.server ? d.server->connectionsByAgent() : QMap<QByteArray, int>();
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        byAgent.insert(QString::fromUtf8(it.key()), it.value());
        count += it.value();
    }
    return {{"count", count}, {"by_user_agent", byAgent}};
}

// The hardware id is null when no device is registered, which a test can tell from a registered
// empty id.
QJsonObject stateJson(const LocalPortal& portal, const LocalPortalPrivate& d) {
    return {{"connections", connectionsJson(d)},
            {"quiz_submissions", toJson(portal.quizSubmissions())},
            {"progress_reports", toJson(portal.progressReports())},
            {"assignment_submissions", toJson(portal.assignmentSubmissions())},
            {"feedback", toJson(portal.feedbackSubmissions())},
            {"contact_messages", toJson(portal.contactSubmissions())},
            {"thread", toJson(portal.thread())},
            {"profile_image", portal.profileImageName()},
            {"hardware_id", portal.hasRegisteredDevice() ? QJsonValue(portal.registeredHardwareId())
                                                         : QJsonValue(QJsonValue::Null)}};
}

HttpResponse requestsJson(const LocalPortal& portal, const HttpRequest& request) {
    // Decoding first lets a path sent with %2F match the recorded one. A missing or empty path
    // lists all requests.
    const QString path = request.query.queryItemValue(QStringLiteral("path"), QUrl::FullyDecoded);
    QJsonArray list;
    for (const auto& record : path.isEmpty() ? portal.requests() : portal.requests(path))
        list.append(recordToJson(record));
    return HttpResponse::json({{"requests", list}});
}

// Moves are relative and add up: 1000 and then 500 leave the portal 1500 ms ahead, and a negative
// value moves it back. The lambda holds a copy of the offset, so each move has to install a new
// clock. Time keeps running, because the current time is read at each call.
void moveClock(LocalPortal& portal, LocalPortalPrivate& d, qint64 advanceMs) {
    d.clockOffsetMs += advanceMs;
    const qint64 offset = d.clockOffsetMs;
    portal.setClock([offset] { return QDateTime::currentDateTime().addMSecs(offset); });
}

} // namespace

HttpResponse handleTestControl(LocalPortal& portal, LocalPortalPrivate& d,
                               const HttpRequest& request) {
    // Leaves the slash in place: /__test/fault becomes /fault.
    const QString control = request.path.mid(QStringLiteral("/__test").size());
    const bool post = request.method == "POST";
    const QJsonObject body = bodyObject(request);

    if (post && control == QLatin1String("/fault")) {
        const QString path = body.value("path").toString();
        // A fault must name its path, because in the clear control below an empty path means all
        // faults.
        if (path.isEmpty())
            return HttpResponse::error(422, QStringLiteral("The path field is required."));
        portal.setFault(path, faultFromJson(body));
        return ok();
    }
    // Clearing can be asked for in two ways, and both read the path from the body, DELETE
    // included.
    if ((post && control == QLatin1String("/fault/clear")) ||
        (request.method == "DELETE" && control == QLatin1String("/fault"))) {
        const QString path = body.value("path").toString();
        path.isEmpty() ? portal.clearFaults() : portal.clearFault(path);
        return ok();
    }
    if (post && control == QLatin1String("/token"))
        return ok({{"token", portal.issueToken()}});
    if (post && control == QLatin1String("/token/expire")) {
        portal.expireToken(body.value("token").toString());
        return ok();
    }
    // Methods other than POST only read. After a POST the answer already shows the new id. A body
    // without hardware_id registers an empty one; going back to no device takes /device/reset.
    if (control == QLatin1String("/device")) {
        if (post)
            portal.setRegisteredHardwareId(body.value("hardware_id").toString());
        return ok({{"hardware_id", portal.hasRegisteredDevice()
                                       ? QJsonValue(portal.registeredHardwareId())
                                       : QJsonValue(QJsonValue::Null)}});
    }
    if (post && control == QLatin1String("/device/reset")) {
        portal.resetDevice();
        return ok();
    }
    if (request.method == "GET" && control == QLatin1String("/requests"))
        return requestsJson(portal, request);
    if ((post && control == QLatin1String("/requests/clear")) ||
        (request.method == "DELETE" && control == QLatin1String("/requests"))) {
        portal.clearRequests();
        return ok();
    }
    if (request.method == "GET" && control == QLatin1String("/state"))
        return HttpResponse::json(stateJson(portal, d));
    if (post && control == QLatin1String("/marking-delay")) {
        // A missing ms, or one that is not a whole number, counts as 0.
        portal.setQuizMarkingDelay(std::chrono::milliseconds(body.value("ms").toInteger()));
        return ok();
    }
    if (post && control == QLatin1String("/clock")) {
        moveClock(portal, d, body.value("advance_ms").toInteger());
        // The time is read after the move, so the caller learns the portal's new time.
        return ok({{"now", portal.now().toString(Qt::ISODateWithMs)}});
    }
    if (post && control == QLatin1String("/reset")) {
        portal.reset();
        return ok();
    }
    // A known control called with the wrong method ends here too, such as GET on /fault.
    return HttpResponse::error(404, QStringLiteral("Unknown test control."));
}
