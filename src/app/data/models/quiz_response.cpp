/*
 * Turns the body of the quiz list answer into typed records, one level at a time: the response
 * reads its list through Quiz, and a quiz reads its marking through QuizResult. The required
 * getters end the whole parse at the first broken key, while the marking and its two values may be
 * missing.
 */
#include "app/data/models/quiz_response.h"

#include "app/data/json_reader.h"

namespace qemi {

QuizResult QuizResult::fromJson(const JsonReader& json) {
    QuizResult r;
    r.resultsNumbers = json.optionalInt(QStringLiteral("results_numbers"));
    r.result = json.optionalString(QStringLiteral("result"));
    return r;
}

Quiz Quiz::fromJson(const JsonReader& json) {
    Quiz q;
    q.id = json.requiredInt(QStringLiteral("id"));
    q.quizTitle = json.requiredString(QStringLiteral("quiz_title"));
    q.quizDescription = json.requiredString(QStringLiteral("quiz_description"));
    q.batchId = json.requiredString(QStringLiteral("batch_id"));
    q.batchTitle = json.requiredString(QStringLiteral("batch_title"));
    q.attemp = json.requiredInt(QStringLiteral("attemp"));
    q.time = json.requiredString(QStringLiteral("time"));
    q.dueDate = json.requiredString(QStringLiteral("due_date"));
    q.submitted = json.requiredBool(QStringLiteral("submitted"));
    q.attemptsLeft = json.requiredInt(QStringLiteral("attempts_left"));
    // A quiz without a marking keeps result unset, which differs from a marking that is there with
    // both of its values unset.
    if (const auto result = json.optionalObject(QStringLiteral("result"))) {
        q.result = QuizResult::fromJson(*result);
    }
    return q;
}

QuizResponse QuizResponse::fromJson(const QJsonValue& body) {
    const JsonReader json = JsonReader::root(body);
    QuizResponse r;
    r.data = json.requiredList<Quiz>(QStringLiteral("data"), &Quiz::fromJson);
    r.success = json.requiredBool(QStringLiteral("success"));
    r.message = json.requiredString(QStringLiteral("message"));
    return r;
}

} // namespace qemi
