#include "app/data/models/certificate_model.h"

#include "app/data/json_reader.h"

namespace qemi {

Certificate Certificate::fromJson(const JsonReader& json) {
    json.validate(QStringLiteral("id"), JsonReader::Kind::Int);
    json.validate(QStringLiteral("file_name"), JsonReader::Kind::String);
    json.validate(QStringLiteral("download_token"), JsonReader::Kind::String);
    json.validate(QStringLiteral("type"), JsonReader::Kind::String);
    return {json.requiredString(QStringLiteral("file_path"))};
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
