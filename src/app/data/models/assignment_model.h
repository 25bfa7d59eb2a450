#pragma once

#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>

namespace qemi {

class JsonReader;

// The records of GET /api/assignment. Parsing is strict (see JsonReader): a required key that is
// missing or of another type, or a due date that does not parse, fails the whole list.

// The marking of a submitted assignment; every value is absent until the portal has it.
struct Result {
    std::optional<QString> assignmentTitle;
    std::optional<int> totalNumbers; // the marks obtained
    std::optional<QString> result;   // the outcome: "pass" or another text
    std::optional<QString> status;   // the label of the card ("Approved", "Pending", ...)
    std::optional<QString> remarks;
    static Result fromJson(const JsonReader& json);
};

// One assignment of the student's list.
struct Assignment {
    qint64 id = 0;
    QString batchId;
    QString batchTitle;
    QString assignmentTitle;
    QString assignmentDescription;
    QString dueDateText; // as the portal wrote it
    QDateTime dueDate;   // local time when the text carries no zone
    bool submitted = false;
    bool rejected = false;
    std::optional<Result> result; // absent until marked
    static Assignment fromJson(const JsonReader& json);

    // Handed in, or rejected with its due date strictly before now: no longer open.
    bool isClosed(const QDateTime& now) const;
};

// The response body; success and message are checked, not kept.
struct AssignmentApiResponse {
    QList<Assignment> data;
    static AssignmentApiResponse fromJson(const QJsonValue& body);
};

} // namespace qemi
