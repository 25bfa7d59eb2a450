/*
 * Writes JSON text by hand so that keys keep their list order. encodeJsonFields() and encode()
 * call each other for nested objects and lists, and leave single values to Qt. For example, b = 1
 * followed by a = [true, null] gives {"b":1,"a":[true,null]}.
 */
#include "app/common/rest/request_body.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace qemi {
namespace {

// QJsonDocument writes only objects and arrays: wrap the value in an array and unwrap it.
QByteArray encodeJsonValue(const QJsonValue& value) {
    // The text "x" becomes ["x"], and cutting the first and last byte leaves "x" with its quotes
    // and escapes.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

void encode(const QVariant& value, QByteArray& out) {
    const QMetaType type = value.metaType();
    if (!value.isValid() || type.id() == QMetaType::Nullptr) {
        out += "null";
    } else if (type == QMetaType::fromType<JsonFields>()) {
        // Must be caught before the general conversion at the end, which does not know this type.
        out += encodeJsonFields(value.value<JsonFields>());
    } else if (type.id() == QMetaType::QVariantList) {
        out += '[';
        const QVariantList list = value.toList();
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (i > 0) {
                out += ',';
            }
            // Recursion lets list elements be ordered objects or further lists.
            encode(list.at(i), out);
        }
        out += ']';
    } else if (type.id() == QMetaType::QJsonValue) {
        out += encodeJsonValue(value.toJsonValue());
    } else if (type.id() == QMetaType::QJsonObject) {
        out += QJsonDocument(value.toJsonObject()).toJson(QJsonDocument::Compact);
    } else if (type.id() == QMetaType::QJsonArray) {
        out += QJsonDocument(value.toJsonArray()).toJson(QJsonDocument::Compact);
    } else {
        out += encodeJsonValue(QJsonValue::fromVariant(value));
    }
}

} // namespace

QByteArray encodeJsonFields(const JsonFields& fields) {
    QByteArray out("{");
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        // Keys go through the value encoder too, so quotes and control characters in them are
        // escaped. A repeated key is written twice.
        out += encodeJsonValue(QJsonValue(fields.at(i).first));
        out += ':';
        encode(fields.at(i).second, out);
    }
    out += '}';
    return out;
}

} // namespace qemi
