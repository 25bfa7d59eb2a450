/*
 * Edits a JSON value by recursion: each level copies its container, changes one child and returns
 * the copy, so the caller's document stays as it was.
 */
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>
#include <optional>

namespace qemi::test {

// Sets (or, with no value, removes) the value at a dotted path ("data.batch.0.title") of a JSON
// document, for tables of spoiled responses.
inline QJsonValue editJson(const QJsonValue& node, QStringList path,
                           const std::optional<QJsonValue>& value) {
    // The path needs at least one key. It is passed by value, so consuming it leaves the caller's
    // list alone.
    const QString key = path.takeFirst();
    if (node.isArray()) {
        QJsonArray array = node.toArray();
        // Inside an array the key has to be a valid index in decimal digits.
        const int index = key.toInt();
        if (path.isEmpty()) {
            if (value) {
                array[index] = *value;
            } else {
                array.removeAt(index);
            }
        } else {
            array[index] = editJson(array.at(index), path, value);
        }
        return array;
    }
    // A node that is not an object becomes an empty one, so setting "a.b" in {} creates "a" on the
    // way.
    QJsonObject object = node.toObject();
    if (path.isEmpty()) {
        if (value) {
            object.insert(key, *value);
        } else {
            object.remove(key);
        }
    } else {
        object.insert(key, editJson(object.value(key), path, value));
    }
    return object;
}

inline QJsonValue editJson(const QJsonValue& node, const QString& dotted,
                           const std::optional<QJsonValue>& value) {
    return editJson(node, dotted.split(QLatin1Char('.')), value);
}

} // namespace qemi::test
