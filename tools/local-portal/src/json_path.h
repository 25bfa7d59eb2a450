#pragma once

#include <QJsonValue>
#include <QString>

// Removes the key that a dotted path names: "data", "data.0.is_link" (array index), "data.*.id"
// (every element). Returns false when nothing matched.
bool removeJsonPath(QJsonValue& root, const QString& path);
