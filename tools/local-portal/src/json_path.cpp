#include "json_path.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

namespace {

bool removeAt(QJsonValue& node, const QStringList& segments, qsizetype index) {
    const QString& segment = segments.at(index);
    const bool last = index == segments.size() - 1;
    if (node.isObject()) {
        QJsonObject object = node.toObject();
        if (!object.contains(segment))
            return false;
        bool removed = false;
        if (last) {
            object.remove(segment);
            removed = true;
        } else {
            QJsonValue child = object.value(segment);
            removed = removeAt(child, segments, index + 1);
            object.insert(segment, child);
        }
        node = object;
        return removed;
    }
    if (node.isArray() && !last) {
        QJsonArray array = node.toArray();
        bool removed = false;
        for (qsizetype i = 0; i < array.size(); ++i) {
            if (segment != QLatin1String("*") && segment != QString::number(i))
                continue;
            QJsonValue child = array.at(i);
            removed = removeAt(child, segments, index + 1) || removed;
            array.replace(i, child);
        }
        node = array;
        return removed;
    }
    if (node.isArray() && last) {
        QJsonArray array = node.toArray();
        bool ok = false;
        const int position = segment.toInt(&ok);
        if (!ok || position < 0 || position >= array.size())
            return false;
        array.removeAt(position);
        node = array;
        return true;
    }
    return false;
}

} // namespace

bool removeJsonPath(QJsonValue& root, const QString& path) {
    const QStringList segments = path.split(QLatin1Char('.'));
    if (path.isEmpty())
        return false;
    return removeAt(root, segments, 0);
}
