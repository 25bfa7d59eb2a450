// The request bodies the client writes: JSON fields in their order (they must read back as the
// same object) and the text parts of a multipart form.
#include "fuzz_harness.h"

#include "app/common/rest/multipart_form.h"
#include "app/common/rest/request_body.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <cstring>

namespace qemi::fuzz {
namespace {

// One value of the input and the JSON it must read back as.
std::pair<QVariant, QJsonValue> value(Input& in, int depth) {
    const std::uint8_t kind = in.byte();
    switch (kind % 7) {
    case 0:
        return {QVariant(), QJsonValue(QJsonValue::Null)};
    case 1:
        return {QVariant(bool(kind & 0x80)), QJsonValue(bool(kind & 0x80))};
    case 2: {
        std::uint32_t raw = 0;
        for (int i = 0; i < 4; ++i) {
            raw = (raw << 8) | in.byte();
        }
        const auto n = static_cast<qint32>(raw);
        return {QVariant(n), QJsonValue(n)};
    }
    case 3: {
        std::uint64_t raw = 0;
        for (int i = 0; i < 8; ++i) {
            raw = (raw << 8) | in.byte();
        }
        double d = 0;
        std::memcpy(&d, &raw, sizeof d);
        if (!std::isfinite(d)) {
            d = 0.5; // JSON has no such numbers; the client never sends them
        }
        return {QVariant(d), QJsonValue(d)};
    }
    case 4: {
        const QString text = QString::fromUtf8(in.until('\0'));
        return {QVariant(text), QJsonValue(text)};
    }
    case 5: {
        if (depth > 3) {
            return {QVariant(), QJsonValue(QJsonValue::Null)};
        }
        QVariantList list;
        QJsonArray expected;
        const int count = in.byte() % 4;
        for (int i = 0; i < count; ++i) {
            auto [v, j] = value(in, depth + 1);
            list.append(v);
            expected.append(j);
        }
        return {QVariant(list), QJsonValue(expected)};
    }
    default: {
        if (depth > 3) {
            return {QVariant(), QJsonValue(QJsonValue::Null)};
        }
        JsonFields nested;
        QJsonObject expected;
        const int count = in.byte() % 4;
        for (int i = 0; i < count; ++i) {
            const QString key = QString::fromUtf8(in.until('\0'));
            auto [v, j] = value(in, depth + 1);
            if (!expected.contains(key)) {
                nested.append({key, v});
                expected.insert(key, j);
            }
        }
        return {QVariant::fromValue(nested), QJsonValue(expected)};
    }
    }
}

// The same JSON, key by key. QJsonObject's own == compares in its key order, which in Qt 6.4
// differs between keys it read (UTF-8) and keys inserted (UTF-16) beyond the first plane.
bool same(const QJsonValue& a, const QJsonValue& b) {
    if (a.isObject() && b.isObject()) {
        const QJsonObject x = a.toObject();
        const QJsonObject y = b.toObject();
        if (x.size() != y.size()) {
            return false;
        }
        for (auto it = x.begin(); it != x.end(); ++it) {
            if (!y.contains(it.key()) || !same(it.value(), y.value(it.key()))) {
                return false;
            }
        }
        return true;
    }
    if (a.isArray() && b.isArray()) {
        const QJsonArray x = a.toArray();
        const QJsonArray y = b.toArray();
        if (x.size() != y.size()) {
            return false;
        }
        for (qsizetype i = 0; i < x.size(); ++i) {
            if (!same(x.at(i), y.at(i))) {
                return false;
            }
        }
        return true;
    }
    return a == b;
}

} // namespace

int fuzzBodyEncoders(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    JsonFields fields;
    QJsonObject expected;
    QStringList keys;
    while (!in.empty() && fields.size() < 64) {
        const QString key = QString::fromUtf8(in.until('\0'));
        auto [v, j] = value(in, 0);
        if (expected.contains(key)) {
            continue;
        }
        fields.append({key, v});
        expected.insert(key, j);
        keys.append(key);
    }

    const QByteArray body = encodeJsonFields(fields);
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    FUZZ_REQUIRE(error.error == QJsonParseError::NoError);
    FUZZ_REQUIRE(doc.isObject());
    FUZZ_REQUIRE(same(doc.object(), expected));
    // The keys are written in the order given.
    qsizetype at = 0;
    for (const QString& key : keys) {
        const QByteArray written = QJsonDocument(QJsonArray{key}).toJson(QJsonDocument::Compact);
        const QByteArray quotedKey = written.mid(1, written.size() - 2) + ':';
        const qsizetype found = body.indexOf(quotedKey, at);
        FUZZ_REQUIRE(found >= at);
        at = found + quotedKey.size();
    }

    // The text parts of a form: one per field, in order, each the field's text form.
    FormFields form;
    for (const auto& field : fields) {
        form.append(field);
    }
    const QList<FormPart> parts = fieldParts(form);
    FUZZ_REQUIRE(parts.size() == form.size());
    for (qsizetype i = 0; i < parts.size(); ++i) {
        FUZZ_REQUIRE(!parts.at(i).isFile && parts.at(i).name == form.at(i).first);
        FUZZ_REQUIRE(parts.at(i).text == form.at(i).second.toString());
    }
    return 0;
}

} // namespace qemi::fuzz
