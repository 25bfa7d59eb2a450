/*
 * Reads one JSON object by key and throws JsonError for a value that breaks the asked rule. The
 * required readers and validate go through value(), which checks presence, then null, then kind.
 * The defaulting and optional readers first settle absent and null themselves, and hand anything
 * else to the same strict path. Each reader carries the key path of its object, so nested readers
 * can name the full location in an error.
 */
#include "app/data/json_reader.h"

#include <cmath>
#include <limits>

namespace qemi {

namespace {

const char* kindName(JsonReader::Kind kind) {
    switch (kind) {
    case JsonReader::Kind::Bool:
        return "a boolean";
    case JsonReader::Kind::Int:
        return "an integer";
    case JsonReader::Kind::Number:
        return "a number";
    case JsonReader::Kind::String:
        return "a string";
    case JsonReader::Kind::Array:
        return "an array";
    case JsonReader::Kind::Object:
        return "an object";
    case JsonReader::Kind::Any:
        return "a value";
    }
    return "a value";
}

// JSON has a single number type, so integers are recognised by value: finite, without a fraction
// and within int range. 3.0 passes, while 3.5 and 2147483648 do not.
bool isInteger(const QJsonValue& v) {
    if (!v.isDouble()) {
        return false;
    }
    const double d = v.toDouble();
    return std::isfinite(d) && std::floor(d) == d && d >= std::numeric_limits<int>::min() &&
           d <= std::numeric_limits<int>::max();
}

// Null matches no kind except Any, so a null that value() has not already let through is reported
// as a wrong type.
bool matches(const QJsonValue& v, JsonReader::Kind kind) {
    switch (kind) {
    case JsonReader::Kind::Bool:
        return v.isBool();
    case JsonReader::Kind::Int:
        return isInteger(v);
    case JsonReader::Kind::Number:
        return v.isDouble();
    case JsonReader::Kind::String:
        return v.isString();
    case JsonReader::Kind::Array:
        return v.isArray();
    case JsonReader::Kind::Object:
        return v.isObject();
    case JsonReader::Kind::Any:
        return true;
    }
    return false;
}

} // namespace

JsonReader::JsonReader(QJsonObject object, QString path)
    : m_object(std::move(object)), m_path(std::move(path)) {}

// The root reader has an empty path, so its keys appear in messages without a prefix.
JsonReader JsonReader::root(const QJsonValue& body) {
    if (!body.isObject()) {
        throw JsonError("expected a JSON object as the response body");
    }
    return JsonReader(body.toObject());
}

// With path "data" the key "id" becomes "data.id"; at the root it stays "id".
QString JsonReader::pathOf(const QString& key) const {
    return m_path.isEmpty() ? key : m_path + QLatin1Char('.') + key;
}

void JsonReader::fail(const QString& key, const char* what) const {
    throw JsonError(
        (QStringLiteral("%1 at %2").arg(QString::fromLatin1(what), pathOf(key))).toStdString());
}

// The one place where presence and type are enforced. The returned value is either of the asked
// kind or an allowed null, so callers convert it without checking again.
QJsonValue JsonReader::value(const QString& key, Kind kind, bool nullable) const {
    if (!m_object.contains(key)) {
        fail(key, "missing key");
    }
    const QJsonValue v = m_object.value(key);
    // Null has to be let through before the kind check, which would refuse it for every kind but
    // Any.
    if (v.isNull() && (nullable || kind == Kind::Any)) {
        return v;
    }
    if (!matches(v, kind)) {
        throw JsonError(QStringLiteral("expected %1 at %2")
                            .arg(QString::fromLatin1(kindName(kind)), pathOf(key))
                            .toStdString());
    }
    return v;
}

bool JsonReader::requiredBool(const QString& key) const {
    return value(key, Kind::Bool, false).toBool();
}

int JsonReader::requiredInt(const QString& key) const {
    // The Int check has already proved the double whole and within int range, so this cast neither
    // truncates nor overflows.
    return static_cast<int>(value(key, Kind::Int, false).toDouble());
}

double JsonReader::requiredNumber(const QString& key) const {
    return value(key, Kind::Number, false).toDouble();
}

QString JsonReader::requiredString(const QString& key) const {
    return value(key, Kind::String, false).toString();
}

QJsonArray JsonReader::requiredArray(const QString& key) const {
    return value(key, Kind::Array, false).toArray();
}

JsonReader JsonReader::requiredObject(const QString& key) const {
    // The child takes the extended path, so a failure on "id" inside "data" is reported at
    // "data.id".
    return JsonReader(value(key, Kind::Object, false).toObject(), pathOf(key));
}

QString JsonReader::stringOr(const QString& key, const QString& fallback) const {
    // Absent and null must be caught here, because value() would throw for both. A number under
    // the key is not replaced by the fallback: it goes on to value() and throws.
    if (!m_object.contains(key) || m_object.value(key).isNull()) {
        return fallback;
    }
    return value(key, Kind::String, false).toString();
}

int JsonReader::intOr(const QString& key, int fallback) const {
    if (!m_object.contains(key) || m_object.value(key).isNull()) {
        return fallback;
    }
    // A present value gets the full integer check, so 2.5 throws instead of giving the fallback.
    return requiredInt(key);
}

bool JsonReader::boolOr(const QString& key, bool fallback) const {
    if (!m_object.contains(key) || m_object.value(key).isNull()) {
        return fallback;
    }
    return requiredBool(key);
}

std::optional<JsonReader> JsonReader::optionalObject(const QString& key) const {
    if (!m_object.contains(key) || m_object.value(key).isNull()) {
        return std::nullopt;
    }
    // Only the block itself is optional: once it is there, it must be an object, and its own keys
    // follow whichever readers the caller uses.
    return requiredObject(key);
}

std::optional<QString> JsonReader::optionalString(const QString& key) const {
    if (!m_object.contains(key) || m_object.value(key).isNull()) {
        return std::nullopt;
    }
    return requiredString(key);
}

std::optional<int> JsonReader::optionalInt(const QString& key) const {
    if (!m_object.contains(key) || m_object.value(key).isNull()) {
        return std::nullopt;
    }
    return requiredInt(key);
}

QJsonArray JsonReader::arrayOr(const QString& key) const {
    if (!m_object.contains(key) || m_object.value(key).isNull()) {
        return {};
    }
    return requiredArray(key);
}

void JsonReader::validate(const QString& key, Kind kind, bool nullable) const {
    // The value is dropped on purpose; the call matters for the JsonError it may throw.
    value(key, kind, nullable);
}

} // namespace qemi
