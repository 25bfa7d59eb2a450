/*
 * Parses a quiz response leniently, from the body through the data block to its questions and
 * their options. Absent or null fields fall back to defaults, while a wrong type throws JsonError.
 * Answer options are the exception: they may be of any JSON type and are turned into text.
 */
#include "app/data/models/quiz_detail.h"

#include "app/data/json_reader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

namespace qemi {

using K = JsonReader::Kind;

namespace {

// Any JSON value as text: a string as it is, a number in its shortest decimal form, true/false,
// "null", and objects and arrays as compact JSON.
QString textOf(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double:
        // The shortest form that reads back as the same double, so 4.0 becomes "4" and 0.1 stays
        // "0.1".
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    // Covers null and undefined, so a null option keeps its place in the list as the text "null".
    default:
        return QStringLiteral("null");
    }
}

} // namespace

Question Question::fromJson(const JsonReader& json) {
    Question q;
    q.question = json.stringOr(QStringLiteral("question"));
    // One entry is added per element in array order, so an option's index here equals its index in
    // the response.
    for (const QJsonValue& option : json.arrayOr(QStringLiteral("options"))) {
        q.options.append(textOf(option));
    }
    return q;
}

QuizData QuizData::fromJson(const JsonReader& json) {
    QuizData d;
    d.id = json.intOr(QStringLiteral("id"));
    // validate throws on a missing key, so has() comes first to make the key optional. The title,
    // description and attempt are checked this way but not stored.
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
    // An absent or null list gives no questions, which requiredList would refuse; hence the loop
    // here.
    const QJsonArray questions = json.arrayOr(key);
    for (qsizetype i = 0; i < questions.size(); ++i) {
        // The index becomes part of the path: a bad text in the third question is reported at
        // "data.questions.2.question".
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
    // When the block is absent or null, detail.data keeps its defaults: id 0, empty texts and no
    // questions.
    if (const auto data = json.optionalObject(QStringLiteral("data"))) {
        detail.data = QuizData::fromJson(*data);
    }
    detail.message = json.stringOr(QStringLiteral("message"));
    return detail;
}

} // namespace qemi
