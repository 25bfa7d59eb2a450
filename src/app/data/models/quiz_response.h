#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>

namespace qemi {

class JsonReader;

// The records of GET /api/quiz. Parsing is strict (see JsonReader): a required key that is
// missing or of another type fails the whole list.

// The marking of a quiz; both values stay null until the portal has them.
struct QuizResult {
    std::optional<int> resultsNumbers; // the obtained marks
    std::optional<QString> result;     // the verdict: "pass" or another text
    static QuizResult fromJson(const JsonReader& json);
};

// One quiz of the student's list.
struct Quiz {
    int id = 0;
    QString quizTitle;
    QString quizDescription;
    QString batchId;
    QString batchTitle;
    int attemp = 0;
    QString time;    // the duration in whole minutes, as text
    QString dueDate; // ISO 8601 date-time
    bool submitted = false;
    int attemptsLeft = 0;
    std::optional<QuizResult> result; // absent until marked
    static Quiz fromJson(const JsonReader& json);
};

// The response body.
struct QuizResponse {
    QList<Quiz> data;
    bool success = false;
    QString message;
    // Throws JsonError naming the key path of the first broken rule.
    static QuizResponse fromJson(const QJsonValue& body);
};

} // namespace qemi
