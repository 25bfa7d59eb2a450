#include "quiz_detail.h"

#include "quiz_json_values.h"

namespace qemi {

using K = JsonReader::Kind;

Question Question::fromJson(const JsonReader& json) {
    Question q;
    q.question = json.stringOr(QStringLiteral("question"));
    for (const QJsonValue& option : quizjson::arrayOrEmpty(json, QStringLiteral("options"))) {
        q.options.append(quizjson::textOf(option));
    }
    return q;
}

QuizData QuizData::fromJson(const JsonReader& json) {
    QuizData d;
    d.id = json.intOr(QStringLiteral("id"));
    if (json.has(QStringLiteral("quiz_title"))) {
        json.validate(QStringLiteral("quiz_title"), K::String, true);
    }
    if (json.has(QStringLiteral("quiz_description"))) {
        json.validate(QStringLiteral("quiz_description"), K::String, true);
    }
    d.batchId = json.stringOr(QStringLiteral("batch_id"));
    if (json.has(QStringLiteral("attempt"))) {
        json.validate(QStringLiteral("attempt"), K::Int, true);
    }
    d.time = json.stringOr(QStringLiteral("time"));
    const QString key = QStringLiteral("questions");
    const QJsonArray questions = quizjson::arrayOrEmpty(json, key);
    for (qsizetype i = 0; i < questions.size(); ++i) {
        const QString at = json.pathOf(key) + QLatin1Char('.') + QString::number(i);
        if (!questions.at(i).isObject()) {
            throw JsonError(("expected an object at " + at).toStdString());
        }
        d.questions.append(Question::fromJson(JsonReader(questions.at(i).toObject(), at)));
    }
    return d;
}

QuizDetail QuizDetail::fromJson(const QJsonValue& body) {
    const JsonReader json = JsonReader::root(body);
    QuizDetail detail;
    detail.success = json.boolOr(QStringLiteral("success"));
    if (const auto data = json.optionalObject(QStringLiteral("data"))) {
        detail.data = QuizData::fromJson(*data);
    }
    detail.message = json.stringOr(QStringLiteral("message"));
    return detail;
}

} // namespace qemi
