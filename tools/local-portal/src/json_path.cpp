/*
 * Edits a JSON tree along a dotted path. Both public calls split the path at its dots and start
 * one recursive walker, which takes an absent value as a removal and a present one as an
 * assignment. Qt's JSON containers are values, so a level edits its own copy and the parent writes
 * that copy back. The bool passed back up tells whether the path matched.
 */
#include "json_path.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <optional>

namespace {

// Removes the target when value is empty, else sets it.
bool editAt(QJsonValue& node, const QStringList& segments, qsizetype index,
            const std::optional<QJsonValue>& value) {
    const QString& segment = segments.at(index);
    const bool last = index == segments.size() - 1;
    if (node.isObject()) {
        QJsonObject object = node.toObject();
        bool changed = false;
        if (last) {
            // Setting counts as a change even when the key is new; removing counts only if the key
            // was there.
            changed = value || object.contains(segment);
            if (value)
                object.insert(segment, *value);
            else
                object.remove(segment);
        } else if (object.contains(segment)) {
            QJsonValue child = object.value(segment);
            changed = editAt(child, segments, index + 1, value);
            object.insert(segment, child);
        }
        node = object;
        return changed;
    }
    if (!node.isArray())
        return false;
    QJsonArray array = node.toArray();
    bool changed = false;
    // Runs from the end so that removeAt never shifts an index still to be visited: "*" on three
    // elements removes 2, 1, 0.
    for (qsizetype i = array.size() - 1; i >= 0; --i) {
        if (segment != QLatin1String("*") && segment != QString::number(i))
            continue;
        if (last && !value) {
            array.removeAt(i);
        } else if (last) {
            array.replace(i, *value);
        } else {
            QJsonValue child = array.at(i);
            if (!editAt(child, segments, index + 1, value))
                continue;
            array.replace(i, child);
        }
        changed = true;
    }
    node = array;
    return changed;
}

} // namespace

bool removeJsonPath(QJsonValue& root, const QString& path) {
    if (path.isEmpty())
        return false;
    return editAt(root, path.split(QLatin1Char('.')), 0, std::nullopt);
}

bool setJsonPath(QJsonValue& root, const QString& path, const QJsonValue& value) {
    if (path.isEmpty())
        return false;
    return editAt(root, path.split(QLatin1Char('.')), 0, value);
}
