#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>

namespace qemi {

class JsonReader;

// The records of GET /api/users/files. Text keys may be null (read as empty, or as absent for
// the date); any other type in a known key fails the whole answer.

// One of the student's files.
struct FileData {
    qint64 id = 0;
    QString fileName;            // without its extension; null reads as empty
    QString type;                // the extension without its dot ("docx"); null reads as empty
    std::optional<QString> date; // as the portal wrote it; absent when null
    QString downloadToken;       // authorises the download of this file; null reads as empty
    static FileData fromJson(const JsonReader& json);

    // The row's icon under assets/images, chosen by the exact type.
    static QString iconFor(const QString& type);

    bool operator==(const FileData&) const = default;
};

// The response body; success and message are checked, not kept.
struct UserFiles {
    QList<FileData> data;
    static UserFiles fromJson(const QJsonValue& body);
};

} // namespace qemi
