/*
 * Turns a received request into a record that holds its raw parts beside the body decoded as JSON
 * and as multipart, and writes such a record out as JSON.
 */
#include "request_record.h"

#include "multipart_parser.h"

#include <QJsonArray>

bool RecordedRequest::hasHeader(const QByteArray& name) const {
    for (const auto& entry : headers) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The first match wins. An absent header and an empty one both give an empty array; hasHeader
// tells them apart.
QByteArray RecordedRequest::header(const QByteArray& name) const {
    for (const auto& entry : headers) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return entry.second;
    }
    return {};
}

// The pointer leads into this record's own list, so it must not outlive the record or a change to
// multipart.
const MultipartField* RecordedRequest::field(const QString& name) const {
    for (const auto& part : multipart) {
        if (part.name == name)
            return &part;
    }
    return nullptr;
}

RecordedRequest recordOf(const HttpRequest& request, const QDateTime& receivedAt) {
    RecordedRequest record;
    record.method = QString::fromLatin1(request.method);
    record.path = request.path;
    record.query = request.query;
    record.headers = request.headers;
    record.body = request.body;
    record.receivedAt = receivedAt;
    // The body is tried in both forms whatever its type. A form that does not parse leaves its
    // member at the default, which recordToJson then omits.
    if (!request.body.isEmpty()) {
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(request.body, &error);
        if (error.error == QJsonParseError::NoError)
            record.json = doc;
        if (const auto parts = parseMultipart(request.header("content-type"), request.body))
            record.multipart = *parts;
    }
    return record;
}

QJsonObject recordToJson(const RecordedRequest& record) {
    // Headers go out as pairs in an array, which keeps their order and repeats. The query becomes
    // an object, so of a=1&a=2 only the last value, 2, remains.
    QJsonArray headers;
    for (const auto& [name, value] : record.headers)
        headers.append(QJsonArray{QString::fromLatin1(name), QString::fromUtf8(value)});
    QJsonObject query;
    for (const auto& [key, value] : record.query.queryItems(QUrl::FullyDecoded))
        query.insert(key, value);
    QJsonObject json{{"method", record.method},
                     {"path", record.path},
                     {"query", query},
                     {"headers", headers},
                     {"received_at", record.receivedAt.toString(Qt::ISODateWithMs)}};
    if (!record.json.isNull())
        json.insert("json", record.json.isObject() ? QJsonValue(record.json.object())
                                                   : QJsonValue(record.json.array()));
    if (!record.multipart.isEmpty()) {
        QJsonArray parts;
        for (const auto& part : record.multipart) {
            QJsonObject p{{"name", part.name}, {"size", part.size()}};
            // File bytes stay out of the JSON; the size stands in for them.
            if (part.isFile) {
                p.insert("file_name", part.fileName);
                p.insert("content_type", QString::fromLatin1(part.contentType));
            } else {
                p.insert("value", part.text());
            }
            parts.append(p);
        }
        json.insert("multipart", parts);
    }
    return json;
}
