/*
 * Classifies a finished answer by status and content type, decoding JSON where it applies and
 * keeping the body as it came.
 */
#include "app/common/rest/answer_decoding.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace qemi {

bool isJsonType(const QByteArray& contentType) {
    // "Application/Problem+JSON; charset=utf-8" becomes "application/problem+json" and counts as
    // JSON; an empty type gives one empty piece, so first() is valid.
    const QByteArray type = contentType.split(';').first().trimmed().toLower();
    return type == "application/json" ||
           (type.startsWith("application/") && type.endsWith("+json"));
}

ApiResult decodeAnswer(int status, const QByteArray& contentType, QByteArray body, bool rawBytes) {
    ApiResult result;
    result.statusCode = status;
    result.body = std::move(body);
    const bool success = result.statusCode >= 200 && result.statusCode <= 299;
    // A raw-bytes request that failed is still decoded, so callers can read the portal's JSON
    // error.
    if (isJsonType(contentType) && !(success && rawBytes)) {
        if (result.body.trimmed().isEmpty()) {
            result.isJson = true;
            result.data = QJsonValue(QJsonValue::Null);
        } else {
            QJsonParseError parseError{};
            const QJsonDocument doc = QJsonDocument::fromJson(result.body, &parseError);
            if (parseError.error == QJsonParseError::NoError) {
                result.isJson = true;
                result.data = doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
            } else if (success) {
                result.error = ApiResult::Error::Decode;
                result.errorText = parseError.errorString();
            }
        }
    }
    if (!success) {
        result.error = ApiResult::Error::BadResponse;
        result.errorText =
            QStringLiteral("the portal answered with status %1").arg(result.statusCode);
    }
    return result;
}

} // namespace qemi
