#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace qemi::PrivateFile {

// Writes bytes to path as a file only the user can read and write, in a folder only the user can
// enter (made when missing): a new file, private from its first byte, is renamed over path, so a
// reader finds the old contents or the new, never a part. False when any step fails; nothing is
// left behind then.
bool write(const QString& path, const QByteArray& bytes);

// The JSON object a private file holds: empty when there is no such file, and also when it cannot
// be read or holds no object, which *unreadable then tells.
QJsonObject readObject(const QString& path, bool* unreadable = nullptr);

// Where a file of one student's own (name) lives: under the program's data folder, in a folder
// of that student's, so one student never reads another's.
QString ofStudent(qint64 studentId, const QString& name);

} // namespace qemi::PrivateFile
