/*
 * Reads the profile answer from the outside in: the body holds an optional data block, which holds
 * the optional page settings, a token record and the student with the batches. Keys fall into
 * three groups: required and kept, lenient texts read with stringOr, and keys that are checked and
 * dropped. A broken rule at any depth leaves through an exception, so a half-filled profile is
 * never returned.
 */
#include "app/data/models/user_profile.h"

#include "app/data/json_reader.h"

namespace qemi {

using K = JsonReader::Kind;

Batch Batch::fromJson(const JsonReader& json) {
    Batch b;
    b.id = json.requiredInt(QStringLiteral("id"));
    b.title = json.requiredString(QStringLiteral("title"));
    // These four keys are not kept, but a batch that breaks one of them still fails the list it is
    // in.
    json.validate(QStringLiteral("protection"), K::String);
    json.validate(QStringLiteral("allowed_ips"), K::Int);
    json.validate(QStringLiteral("created_at"), K::String);
    json.validate(QStringLiteral("updated_at"), K::String);
    return b;
}

// The returned value is empty; the call matters only for the exception that a broken key raises.
Token Token::fromJson(const JsonReader& json) {
    json.validate(QStringLiteral("id"), K::String);
    json.validate(QStringLiteral("user_id"), K::Int);
    json.validate(QStringLiteral("client_id"), K::Int);
    json.validate(QStringLiteral("name"), K::String);
    json.validate(QStringLiteral("scopes"), K::Array);
    json.validate(QStringLiteral("revoked"), K::Bool);
    json.validate(QStringLiteral("created_at"), K::String);
    json.validate(QStringLiteral("updated_at"), K::String);
    json.validate(QStringLiteral("expires_at"), K::String);
    return {};
}

DynamicOptions DynamicOptions::fromJson(const JsonReader& json) {
    DynamicOptions d;
    d.title = json.requiredString(QStringLiteral("title"));
    d.secondaryTitle = json.requiredString(QStringLiteral("secondary_title"));
    d.url = json.requiredString(QStringLiteral("url"));
    return d;
}

UserData UserData::fromJson(const JsonReader& json) {
    UserData u;
    u.id = json.requiredInt(QStringLiteral("id"));
    u.name = json.stringOr(QStringLiteral("name"));
    u.fatherName = json.stringOr(QStringLiteral("father_name"));
    u.email = json.stringOr(QStringLiteral("email"));
    u.phone = json.stringOr(QStringLiteral("phone"));
    u.profileImage = json.stringOr(QStringLiteral("profile_image"));
    u.rollNo = json.stringOr(QStringLiteral("roll_no"));
    // Checked when present (text or null) and not kept: a profile without them still loads.
    json.optionalString(QStringLiteral("google_id"));
    json.optionalString(QStringLiteral("hardware_id"));
    json.validate(QStringLiteral("status"), K::Int);
    u.verify = json.requiredInt(QStringLiteral("verify"));
    u.zoomLink = json.stringOr(QStringLiteral("zoom_link"));
    u.address = json.stringOr(QStringLiteral("address"));
    u.batch = json.requiredList<Batch>(QStringLiteral("batch"), &Batch::fromJson);
    return u;
}

ProfileData ProfileData::fromJson(const JsonReader& json) {
    ProfileData p;
    p.announcementStripe = json.requiredString(QStringLiteral("announcement_stripe"));
    // The block as a whole may be missing, but once it is there its title, secondary title and url
    // are all required.
    if (const auto options = json.optionalObject(QStringLiteral("dynamic_options"))) {
        p.dynamicOptions = DynamicOptions::fromJson(*options);
    }
    p.welcomeMessage = json.requiredString(QStringLiteral("welcome_message"));
    p.welcomeVideo = json.requiredString(QStringLiteral("welcome_video"));
    p.thumbnail = json.requiredString(QStringLiteral("thumbnail"));
    // This list is read only to check its entries, and the result is dropped. The batches that are
    // kept come from the student record, in UserData::fromJson.
    json.requiredList<Batch>(QStringLiteral("batch"), &Batch::fromJson);
    Token::fromJson(json.requiredObject(QStringLiteral("token")));
    p.data = UserData::fromJson(json.requiredObject(QStringLiteral("data")));
    return p;
}

UserProfile UserProfile::fromJson(const QJsonValue& body) {
    const JsonReader json = JsonReader::root(body);
    UserProfile profile;
    json.validate(QStringLiteral("success"), K::Bool);
    // Without a data block the profile still parses and data stays unset, so a caller has to test
    // it before use. The message is checked in both cases.
    if (const auto data = json.optionalObject(QStringLiteral("data"))) {
        profile.data = ProfileData::fromJson(*data);
    }
    json.validate(QStringLiteral("message"), K::String);
    return profile;
}

} // namespace qemi
