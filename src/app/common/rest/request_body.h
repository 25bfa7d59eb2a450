#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace qemi {

// A JSON object whose keys are written in the given order (the portal's bodies list their keys
// in a fixed order, which QJsonObject would sort). Values: null (QVariant() or nullptr), bool,
// numbers, text, QJsonValue / QJsonObject / QJsonArray, a nested JsonFields
// (QVariant::fromValue), or a QVariantList of those.
using JsonFields = QList<QPair<QString, QVariant>>;

// The text fields of a multipart form, in order; each value is sent as its text form
// (QVariant::toString: 12 -> "12", true -> "true").
using FormFields = QList<QPair<QString, QVariant>>;

// Compact JSON text of the fields, keys in order.
QByteArray encodeJsonFields(const JsonFields& fields);

} // namespace qemi
