#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace qemi {

class JsonReader;

// The records of GET /api/quiz/details. Lenient: an absent or null value takes its default, but
// a value of another type still fails the whole response (JsonError naming its key path).

// One question: its text and its answer options, each turned into text.
struct Question {
    QString question;
    QStringList options;
    static Question fromJson(const JsonReader& json);
};

// The quiz being attempted.
struct QuizData {
    int id = 0;      // sent back as quiz_id
    QString batchId; // sent back as batch_id
    QString time;    // the duration in whole minutes, as text
    QList<Question> questions;
    static QuizData fromJson(const JsonReader& json);
};

// The response body; a null or absent data block is a quiz with every default.
struct QuizDetail {
    bool success = false;
    QuizData data;
    QString message;
    static QuizDetail fromJson(const QJsonValue& body);
};

} // namespace qemi
