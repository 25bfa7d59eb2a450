/*
 * Parses the certificate list, stopping at the first record that breaks a rule.
 */
#include "app/data/models/certificate_model.h"

#include "app/data/json_reader.h"

namespace qemi {

Certificate Certificate::fromJson(const JsonReader& json) {
    // These two keys are checked but not stored, so a record lacking either is still refused.
    json.validate(QStringLiteral("id"), JsonReader::Kind::Int);
    json.validate(QStringLiteral("download_token"), JsonReader::Kind::String);
    // The values fill the struct by position, so their order must follow the field order in
    // Certificate; all three are strings, and a swap would compile unnoticed.
    return {json.requiredString(QStringLiteral("file_path")),
            json.requiredString(QStringLiteral("file_name")),
            json.requiredString(QStringLiteral("type"))};
}

CertificatesResponse CertificatesResponse::fromJson(const QJsonValue& body) {
    const JsonReader json = JsonReader::root(body);
    json.validate(QStringLiteral("success"), JsonReader::Kind::Bool);
    json.validate(QStringLiteral("message"), JsonReader::Kind::String);
    CertificatesResponse r;
    r.data = json.requiredList<Certificate>(QStringLiteral("data"), &Certificate::fromJson);
    return r;
}

} // namespace qemi
