#pragma once

#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>

namespace qemi {

class JsonReader;

// The records of the video catalogue: GET /api/categories and POST /api/categoryWise/Videos.
// Parsing is strict (see JsonReader): a required key that is missing or of another type, or a
// date that does not parse, fails the whole response. Keys that are only type-checked are not
// kept.

// A course category.
struct CourseCategory {
    int id = 0;
    QString title;
    int type = 0;
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QDateTime> deletedAt;
    int batchId = 0; // null or absent reads as 0
    static CourseCategory fromJson(const JsonReader& json);
};

// The answer of GET /api/categories.
struct UserCourseCategories {
    QList<CourseCategory> data;
    static UserCourseCategories fromJson(const QJsonValue& body);
};

// A lecture as the portal sends it.
struct VideoData {
    int id = 0;
    QString title;
    QString courseDescription; // null reads as empty
    int batchId = 0;
    int categoryId = 0;
    QString videoPath;
    QString thumbnail; // null reads as empty
    QString notes;     // the notes file's address; null reads as empty
    static VideoData fromJson(const JsonReader& json);
};

// The answer of POST /api/categoryWise/Videos.
struct VideosResponseModel {
    QList<VideoData> data;
    static VideosResponseModel fromJson(const QJsonValue& body);
};

} // namespace qemi
