#pragma once

#include "../json_reader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLocale>
#include <QString>
#include <optional>

namespace qemi::quizjson {

// Values the quiz records accept as null: absent or null gives nothing, another type is still a
// JsonError. Once the nullable check has passed, the only thing a strict read can refuse is null.

inline bool isPresent(const JsonReader& json, const QString& key, JsonReader::Kind kind) {
    if (!json.has(key)) {
        return false;
    }
    json.validate(key, kind, true);
    try {
        json.validate(key, kind, false);
    } catch (const JsonError&) {
        return false; // null
    }
    return true;
}

inline std::optional<int> nullableInt(const JsonReader& json, const QString& key) {
    if (!isPresent(json, key, JsonReader::Kind::Int)) {
        return std::nullopt;
    }
    return json.requiredInt(key);
}

inline std::optional<QString> nullableString(const JsonReader& json, const QString& key) {
    if (!isPresent(json, key, JsonReader::Kind::String)) {
        return std::nullopt;
    }
    return json.requiredString(key);
}

inline QJsonArray arrayOrEmpty(const JsonReader& json, const QString& key) {
    if (!isPresent(json, key, JsonReader::Kind::Array)) {
        return {};
    }
    return json.requiredArray(key);
}

// Any JSON value as text: a string as it is, a number in its shortest decimal form, true/false,
// "null", and objects and arrays as compact JSON.
inline QString textOf(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double:
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    default:
        return QStringLiteral("null");
    }
}

} // namespace qemi::quizjson
