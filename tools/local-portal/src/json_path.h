#pragma once

#include <QJsonValue>
#include <QString>

// Dotted paths into JSON: "data", "data.0.is_link" (array index), "data.*.id" (every element).

// Removes the key or element the path names. False when nothing matched.
bool removeJsonPath(QJsonValue& root, const QString& path);
// Sets the key or element the path names (a missing last key is added). False when nothing matched.
bool setJsonPath(QJsonValue& root, const QString& path, const QJsonValue& value);
