/*
 * Reads the student's file list from the answer's body and picks an icon name for a file type. The
 * root checks success and message first, then hands each entry of data to FileData, where only the
 * id is required.
 */
#include "app/data/models/user_files_model.h"

#include "app/data/json_reader.h"

namespace qemi {

FileData FileData::fromJson(const JsonReader& json) {
    FileData f;
    f.id = json.requiredInt(QStringLiteral("id"));
    f.fileName = json.optionalString(QStringLiteral("file_name")).value_or(QString());
    f.type = json.optionalString(QStringLiteral("type")).value_or(QString());
    json.optionalString(QStringLiteral("file_size")); // not kept; its type is still checked
    // Stays optional, unlike the texts around it, so a missing date can be told from an empty one.
    f.date = json.optionalString(QStringLiteral("date"));
    f.downloadToken = json.optionalString(QStringLiteral("download_token")).value_or(QString());
    return f;
}

// The comparison is case-sensitive and expects no dot: "jpg" gives the gallery icon, while "JPG"
// and ".jpg" fall through to the document icon.
QString FileData::iconFor(const QString& type) {
    if (type == QLatin1String("jpg")) {
        return QStringLiteral("gallery_icon.png");
    }
    if (type == QLatin1String("fig")) {
        return QStringLiteral("figma_icon.png");
    }
    if (type == QLatin1String("ai")) {
        return QStringLiteral("ai_icon.png");
    }
    return QStringLiteral("doc_icon.png"); // "docx" and every other type
}

UserFiles UserFiles::fromJson(const QJsonValue& body) {
    const JsonReader json = JsonReader::root(body);
    json.validate(QStringLiteral("success"), JsonReader::Kind::Bool);
    json.validate(QStringLiteral("message"), JsonReader::Kind::String);
    UserFiles r;
    r.data = json.requiredList<FileData>(QStringLiteral("data"), &FileData::fromJson);
    return r;
}

} // namespace qemi
