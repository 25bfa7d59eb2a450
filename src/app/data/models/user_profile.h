#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace qemi {

class JsonReader;

// The records of GET /api/profile. Parsing is strict (see JsonReader): a required key that is
// missing or of another type fails the whole profile. Keys that are only validated are checked
// and not kept. Records are immutable once parsed and shared read-only.

struct Batch {
    int id = 0;
    QString title;
    static Batch fromJson(const JsonReader& json);
};

// A token record carried by the profile: validated, nothing kept.
struct Token {
    static Token fromJson(const JsonReader& json);
};

// The page the organisation configures per student (the sidebar's "Discover" entry).
struct DynamicOptions {
    QString title;          // the sidebar label
    QString secondaryTitle; // the page heading
    QString url;            // the page shown in the web view
    static DynamicOptions fromJson(const JsonReader& json);
};

// The student.
struct UserData {
    int id = 0;
    QString name;
    QString fatherName;
    QString email;
    QString phone;
    QString profileImage; // file name under /uploads/profileimage/
    QString rollNo;
    int verify = 0; // 1: verified
    QString zoomLink;
    QString address;
    QList<Batch> batch;
    static UserData fromJson(const JsonReader& json);
};

// The profile's data block.
struct ProfileData {
    QString announcementStripe; // HTML
    std::optional<DynamicOptions> dynamicOptions;
    QString welcomeMessage; // HTML
    QString welcomeVideo;
    QString thumbnail;
    UserData data;
    static ProfileData fromJson(const JsonReader& json);
};

// The response body.
struct UserProfile {
    std::optional<ProfileData> data;
    // Throws JsonError naming the key path of the first broken rule.
    static UserProfile fromJson(const QJsonValue& body);
};

using UserProfilePtr = std::shared_ptr<const UserProfile>;

} // namespace qemi
