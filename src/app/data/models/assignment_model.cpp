/*
 * Turns the assignment list response into records and decides when an assignment counts as closed.
 * The body is checked first, then each list element passes through Assignment::fromJson, which
 * reads its marking through Result::fromJson when there is one. An exception from any element
 * leaves the whole parse, so no partial list is returned.
 */
#include "app/data/models/assignment_model.h"

#include "app/common/util/utils.h"
#include "app/data/json_reader.h"

namespace qemi {

// All five values may be absent or null, so an empty object gives a Result with nothing set; a
// value of another type still throws.
Result Result::fromJson(const JsonReader& json) {
    Result r;
    r.assignmentTitle = json.optionalString(QStringLiteral("assignment_title"));
    r.totalNumbers = json.optionalInt(QStringLiteral("total_numbers"));
    r.result = json.optionalString(QStringLiteral("result"));
    r.status = json.optionalString(QStringLiteral("status"));
    r.remarks = json.optionalString(QStringLiteral("remarks"));
    return r;
}

Assignment Assignment::fromJson(const JsonReader& json) {
    Assignment a;
    a.id = json.requiredInt(QStringLiteral("id"));
    a.batchId = json.requiredString(QStringLiteral("batch_id"));
    a.batchTitle = json.requiredString(QStringLiteral("batch_title"));
    a.assignmentTitle = json.requiredString(QStringLiteral("assignment_title"));
    a.assignmentDescription = json.requiredString(QStringLiteral("assignment_description"));
    a.dueDateText = json.requiredString(QStringLiteral("due_date"));
    a.dueDate = Utils::parseDateTime(a.dueDateText);
    // A string that is present but not a readable date passes the reader's type check, so it is
    // refused here with the same key path style. Later date comparisons can then rely on a valid
    // dueDate.
    if (!a.dueDate.isValid()) {
        throw JsonError(
            ("not a date-time at " + json.pathOf(QStringLiteral("due_date"))).toStdString());
    }
    a.submitted = json.requiredBool(QStringLiteral("submitted"));
    a.rejected = json.requiredBool(QStringLiteral("rejected"));
    if (const auto result = json.optionalObject(QStringLiteral("result"))) {
        a.result = Result::fromJson(*result);
    }
    return a;
}

bool Assignment::isClosed(const QDateTime& now) const {
    // A rejected assignment due at 10:00 is still open at 10:00 and closed at 10:01. One neither
    // submitted nor rejected stays open even when overdue.
    return submitted || (rejected && dueDate < now);
}

AssignmentApiResponse AssignmentApiResponse::fromJson(const QJsonValue& body) {
    const JsonReader json = JsonReader::root(body);
    AssignmentApiResponse r;
    json.validate(QStringLiteral("success"), JsonReader::Kind::Bool);
    json.validate(QStringLiteral("message"), JsonReader::Kind::String);
    r.data = json.requiredList<Assignment>(QStringLiteral("data"), &Assignment::fromJson);
    return r;
}

} // namespace qemi
