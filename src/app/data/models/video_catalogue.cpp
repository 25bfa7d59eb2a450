/*
 * Reads the two answers of the video catalogue, the course categories and the lectures of a
 * category. Both roots check the same envelope, then pass each entry of data to its record. Dates
 * go through the helpers below, which report text that is no date in the same way as a broken key,
 * as a JsonError with the key's path.
 */
#include "app/data/models/video_catalogue.h"

#include "app/data/json_reader.h"

namespace qemi {

using K = JsonReader::Kind;

namespace {

// QDateTime::fromString does not throw on bad text but returns an invalid value, so the check
// turns that into an error. An empty text fails too. The key serves only to name the place in the
// message.
QDateTime parseDateTime(const JsonReader& json, const QString& key, const QString& text) {
    const QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!time.isValid()) {
        throw JsonError(("expected an ISO 8601 date-time at " + json.pathOf(key)).toStdString());
    }
    return time;
}

QDateTime requiredDateTime(const JsonReader& json, const QString& key) {
    return parseDateTime(json, key, json.requiredString(key));
}

void validateEnvelope(const JsonReader& root) {
    root.validate(QStringLiteral("success"), K::Bool);
    root.validate(QStringLiteral("message"), K::String);
}

} // namespace

CourseCategory CourseCategory::fromJson(const JsonReader& json) {
    CourseCategory c;
    c.id = json.requiredInt(QStringLiteral("id"));
    c.title = json.requiredString(QStringLiteral("title"));
    c.type = json.requiredInt(QStringLiteral("type"));
    c.createdAt = requiredDateTime(json, QStringLiteral("created_at"));
    c.updatedAt = requiredDateTime(json, QStringLiteral("updated_at"));
    // Only a deleted_at with text is parsed, and then it has to be a valid date: a malformed one
    // fails the response and is not taken as "not deleted".
    if (const auto deleted = json.optionalString(QStringLiteral("deleted_at"))) {
        c.deletedAt = parseDateTime(json, QStringLiteral("deleted_at"), *deleted);
    }
    c.batchId = json.intOr(QStringLiteral("batch_id"), 0);
    return c;
}

UserCourseCategories UserCourseCategories::fromJson(const QJsonValue& body) {
    const JsonReader root = JsonReader::root(body);
    UserCourseCategories r;
    validateEnvelope(root);
    r.data = root.requiredList<CourseCategory>(QStringLiteral("data"), &CourseCategory::fromJson);
    return r;
}

VideoData VideoData::fromJson(const JsonReader& json) {
    VideoData v;
    v.id = json.requiredInt(QStringLiteral("id"));
    v.title = json.requiredString(QStringLiteral("title"));
    v.courseDescription = json.stringOr(QStringLiteral("course_description"));
    v.batchId = json.requiredInt(QStringLiteral("batch_id"));
    v.categoryId = json.requiredInt(QStringLiteral("category_id"));
    // Checked but not kept, so a VideoData does not tell whether its videoPath is a link.
    json.validate(QStringLiteral("is_link"), K::Bool);
    v.videoPath = json.requiredString(QStringLiteral("video_path"));
    v.thumbnail = json.stringOr(QStringLiteral("thumbnail"));
    v.notes = json.stringOr(QStringLiteral("notes"));
    return v;
}

VideosResponseModel VideosResponseModel::fromJson(const QJsonValue& body) {
    const JsonReader root = JsonReader::root(body);
    VideosResponseModel r;
    validateEnvelope(root);
    r.data = root.requiredList<VideoData>(QStringLiteral("data"), &VideoData::fromJson);
    return r;
}

} // namespace qemi
