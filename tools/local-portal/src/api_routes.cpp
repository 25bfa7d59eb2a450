/*
 * Answers the portal's API requests. handleApi() finds the route by exact path, checks the session
 * and then the device, and calls the handler from the table. Handlers validate the input before
 * they touch ctx.state, so a refused request records nothing, and read answers are built by the
 * functions in api_json. Handlers share their data through the PortalContext: a quiz submission
 * stores a pending result there, which a later request settles by the portal's clock.
 */
#include "api_routes.h"

#include "api_json.h"
#include "media_routes.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

using Handler = HttpResponse (*)(PortalContext&, const HttpRequest&, const SessionStore::Session&);

struct Route {
    const char* method;
    const char* path;
    Handler handler;
};

// Gives nothing for an empty body, broken JSON, or JSON whose top level is not an object, so
// callers need one check. The content type is not looked at.
std::optional<QJsonObject> jsonObjectBody(const HttpRequest& request) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(request.body, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

bool isInteger(const QJsonValue& value) {
    return value.isDouble() && value.toDouble() == static_cast<double>(value.toInteger());
}

bool isIntegerOrNull(const QJsonValue& value) {
    return value.isNull() || isInteger(value);
}

HttpResponse profile(PortalContext& ctx, const HttpRequest&, const SessionStore::Session& s) {
    return HttpResponse::json(profileBody(ctx, s));
}

HttpResponse categories(PortalContext& ctx, const HttpRequest&, const SessionStore::Session&) {
    return HttpResponse::json(categoriesBody(ctx));
}

// batch_id has to be present and whole but does not filter the lectures. The loop tells an unknown
// category (404) from a known one without lectures, which gets an empty list.
HttpResponse categoryVideos(PortalContext& ctx, const HttpRequest& request,
                            const SessionStore::Session&) {
    const auto body = jsonObjectBody(request);
    if (!body || !isInteger(body->value("category_id")))
        return validationError(QStringLiteral("category_id"));
    if (!isInteger(body->value("batch_id")))
        return validationError(QStringLiteral("batch_id"));
    const int categoryId = body->value("category_id").toInt();
    for (const auto& category : ctx.state.categories) {
        if (category.id == categoryId)
            return HttpResponse::json(videosBody(ctx, categoryId));
    }
    return HttpResponse::error(404, QStringLiteral("Category not found."));
}

// Stores what was watched once the whole report has been checked, so one bad segment rejects all
// of it. An empty "watching" array is accepted.
HttpResponse courseProgress(PortalContext& ctx, const HttpRequest& request,
                            const SessionStore::Session&) {
    const auto body = jsonObjectBody(request);
    if (!body)
        return validationError(QStringLiteral("watching"));
    // Null is allowed but a missing key is not. The values are stored as sent, so null and a
    // number remain distinguishable in the report.
    for (const char* key : {"batch_id", "category_id", "video_id"}) {
        if (!body->contains(key) || !isIntegerOrNull(body->value(key)))
            return validationError(QString::fromLatin1(key));
    }
    const QJsonValue watching = body->value("watching");
    if (!watching.isArray())
        return validationError(QStringLiteral("watching"));
    for (const auto& segment : watching.toArray()) {
        const QJsonObject s = segment.toObject();
        if (!segment.isObject() || !isInteger(s.value("start")) || !isInteger(s.value("end")))
            return validationError(
                QStringLiteral("watching"),
                QStringLiteral("Each watched segment needs a start and an end."));
    }
    ctx.state.progressReports.append({body->value("batch_id"), body->value("category_id"),
                                      body->value("video_id"), watching.toArray(),
                                      ctx.clock.now()});
    return HttpResponse::json({{"success", true}, {"message", "Progress saved."}});
}

HttpResponse quizList(PortalContext& ctx, const HttpRequest&, const SessionStore::Session&) {
    // Has to run before the body is built, as the builder can't change state and would show marks
    // that are already due as missing.
    ctx.state.settleMarks(ctx.clock.now());
    return HttpResponse::json(quizListBody(ctx));
}

// A missing quiz_id reads as an empty string, which toInt() refuses just like other text. Neither
// due date nor attempts are checked here, so an expired quiz can still be read.
HttpResponse quizDetails(PortalContext& ctx, const HttpRequest& request,
                         const SessionStore::Session&) {
    bool ok = false;
    const int id = request.query.queryItemValue(QStringLiteral("quiz_id")).toInt(&ok);
    if (!ok)
        return validationError(QStringLiteral("quiz_id"));
    const QuizRecord* quiz = ctx.state.quiz(id);
    if (!quiz)
        return HttpResponse::error(404, QStringLiteral("Quiz not found."));
    return HttpResponse::json(quizDetailBody(ctx, *quiz));
}

// Compares answers by position. A null or missing answer reads as an empty string, and answers
// beyond the last question are ignored. Half is enough to pass: 2 of 4 gives 4 >= 4, while 1 of 3
// gives 2 >= 3 and fails.
QuizResultRecord markQuiz(const QuizRecord& quiz, const QJsonArray& answers) {
    int correct = 0;
    for (qsizetype i = 0; i < quiz.questions.size(); ++i) {
        if (answers.at(i).toString() == quiz.questions.at(i).correct)
            ++correct;
    }
    const bool passed = correct * 2 >= quiz.questions.size();
    return {correct, passed ? QStringLiteral("pass") : QStringLiteral("fail")};
}

// Checks the form of every field first, then the quiz's own rules, and changes state last.
// batch_id must be text here, as the quiz list sends it, whereas the video and progress endpoints
// take a number.
HttpResponse quizSubmit(PortalContext& ctx, const HttpRequest& request,
                        const SessionStore::Session&) {
    const auto body = jsonObjectBody(request);
    if (!body || !isInteger(body->value("quiz_id")))
        return validationError(QStringLiteral("quiz_id"));
    if (!body->value("batch_id").isString())
        return validationError(QStringLiteral("batch_id"));
    if (!body->value("answer").isArray())
        return validationError(QStringLiteral("answer"));
    for (const auto& entry : body->value("answer").toArray()) {
        if (!entry.isString() && !entry.isNull())
            return validationError(QStringLiteral("answer"),
                                   QStringLiteral("Each answer must be a text or null."));
    }
    if (!body->value("message").isString())
        return validationError(QStringLiteral("message"));

    // One reading of the clock serves the due check, the recorded time and the marking time, so
    // they can't disagree within a request.
    const QDateTime now = ctx.clock.now();
    ctx.state.settleMarks(now);
    QuizRecord* quiz = ctx.state.quiz(body->value("quiz_id").toInt());
    if (!quiz)
        return HttpResponse::error(404, QStringLiteral("Quiz not found."));
    // These two refusals are ordinary JSON answers with success false. Attempts are checked first,
    // so a quiz that is used up and also overdue reports the attempts. A submission at the exact
    // due time still counts.
    if (quiz->attemptsLeft <= 0)
        return HttpResponse::json(
            {{"success", false}, {"message", "You have no attempts left for this quiz."}});
    if (quiz->due < now)
        return HttpResponse::json({{"success", false}, {"message", "This quiz has expired."}});

    const QJsonArray answers = body->value("answer").toArray();
    ctx.state.quizSubmissions.append({quiz->id, body->value("batch_id").toString(), answers,
                                      body->value("message").toString(), now});
    quiz->submitted = true;
    quiz->attemptsLeft -= 1;
    // The old result is cleared and the new one held back, so the list shows null until the
    // marking delay is over. With a delay of 3 s, a submission at 12:00:00 has its marks due at
    // 12:00:03.
    quiz->result.reset();
    quiz->pendingResult = markQuiz(*quiz, answers);
    quiz->marksDueAt = now.addMSecs(ctx.markingDelay.count());
    return HttpResponse::json({{"success", true}, {"message", "Quiz submitted successfully."}});
}

HttpResponse assignments(PortalContext& ctx, const HttpRequest&, const SessionStore::Session&) {
    return HttpResponse::json(assignmentsBody(ctx));
}

HttpResponse thread(PortalContext& ctx, const HttpRequest&, const SessionStore::Session&) {
    return HttpResponse::json(threadBody(ctx));
}

HttpResponse documents(PortalContext& ctx, const HttpRequest&, const SessionStore::Session&) {
    return HttpResponse::json(notesBody(ctx));
}

HttpResponse userFiles(PortalContext& ctx, const HttpRequest&, const SessionStore::Session&) {
    return HttpResponse::json(userFilesBody(ctx));
}

// Finds the file by its token, decoded fully so that percent-encoded characters match the stored
// text.
HttpResponse userFileDownload(PortalContext& ctx, const HttpRequest& request,
                              const SessionStore::Session&) {
    const QString token = request.query.queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded);
    if (token.isEmpty())
        return validationError(QStringLiteral("token"));
    for (const auto& file : ctx.state.userFiles) {
        if (file.downloadToken != token)
            continue;
        const QString name =
            file.name.value_or(QString()) + QLatin1Char('.') + file.type.value_or(QString());
        HttpResponse response = serveMediaFile(ctx, file.mediaPath, request);
        // Only a successful answer gets the download name, for example "notes.pdf" from name
        // "notes" and type "pdf"; an error must not be saved as the file.
        if (response.status < 300)
            response.setHeader("Content-Disposition",
                               "attachment; filename=\"" + name.toUtf8() + '"');
        return response;
    }
    return HttpResponse::error(404, QStringLiteral("File not found."));
}

HttpResponse certificates(PortalContext& ctx, const HttpRequest&, const SessionStore::Session&) {
    return HttpResponse::json(certificatesBody(ctx));
}

// The upload functions take no session, so this wrapper and the three after it adapt them to the
// Handler signature the table needs.
HttpResponse assignmentSubmit(PortalContext& ctx, const HttpRequest& request,
                              const SessionStore::Session&) {
    return submitAssignment(ctx, request);
}

HttpResponse contactSubmit(PortalContext& ctx, const HttpRequest& request,
                           const SessionStore::Session&) {
    return submitContactMessage(ctx, request);
}

HttpResponse feedbackSubmit(PortalContext& ctx, const HttpRequest& request,
                            const SessionStore::Session&) {
    return submitFeedback(ctx, request);
}

HttpResponse profileImage(PortalContext& ctx, const HttpRequest& request,
                          const SessionStore::Session&) {
    return uploadProfileImage(ctx, request);
}

// A new endpoint needs only a row here. Paths are compared whole and with case, and one path may
// have several rows with different methods.
constexpr Route routes[] = {
    {"GET", "/api/profile", profile},
    {"GET", "/api/categories", categories},
    {"POST", "/api/categoryWise/Videos", categoryVideos},
    {"POST", "/api/course/progress", courseProgress},
    {"GET", "/api/quiz", quizList},
    {"GET", "/api/quiz/details", quizDetails},
    {"POST", "/api/quiz/submit", quizSubmit},
    {"GET", "/api/assignment", assignments},
    {"POST", "/api/assignment/submit", assignmentSubmit},
    {"GET", "/api/contact/showMessage", thread},
    {"POST", "/api/contact/submit", contactSubmit},
    {"GET", "/api/document/files", documents},
    {"GET", "/api/users/files", userFiles},
    {"GET", "/api/users/files/download", userFileDownload},
    {"GET", "/api/users/certificates", certificates},
    {"POST", "/api/feedback/submit", feedbackSubmit},
    {"POST", "/api/users/profileimage", profileImage},
};

} // namespace

// The message uses a readable name while the "errors" object keeps the raw key: "category_id"
// gives "The category id field is required." A message passed in replaces that text in both
// places.
HttpResponse validationError(const QString& field, const QString& message) {
    QString human = field;
    human.replace(QLatin1Char('_'), QLatin1Char(' '));
    const QString text =
        message.isEmpty() ? QStringLiteral("The %1 field is required.").arg(human) : message;
    return HttpResponse::json(
        {{"success", false}, {"message", text}, {"errors", QJsonObject{{field, QJsonArray{text}}}}},
        422);
}

HttpResponse handleApi(PortalContext& ctx, const HttpRequest& request) {
    const Route* match = nullptr;
    QStringList allowed;
    // Goes through the whole table instead of stopping at a match, so that "allowed" holds every
    // method of the path for the 405 text.
    for (const auto& route : routes) {
        if (request.path != QLatin1String(route.path))
            continue;
        allowed.append(QString::fromLatin1(route.method));
        // HEAD runs the GET handler, although it is not listed among the supported methods.
        const bool head = request.method == "HEAD" && qstrcmp(route.method, "GET") == 0;
        if (request.method == route.method || head)
            match = &route;
    }
    // An unknown path is answered before the session is looked at, so it gives 404 even without a
    // token.
    if (allowed.isEmpty())
        return HttpResponse::error(404, QStringLiteral("Not Found."));

    const auto session = ctx.sessions.authenticate(request);
    if (!session)
        return HttpResponse::unauthenticated();
    // Comes after the session check, so a request without a valid session never gets as far as the
    // device.
    if (!ctx.sessions.admitDevice(request))
        return HttpResponse::invalidDevice();
    // A wrong method is reported only to a signed-in request from an admitted device; others get
    // the session or device error first.
    if (!match) {
        return HttpResponse::error(
            405, QStringLiteral("The %1 method is not supported for this route. Supported "
                                "methods: %2.")
                     .arg(QString::fromLatin1(request.method), allowed.join(QStringLiteral(", "))));
    }
    return match->handler(ctx, request, *session);
}
