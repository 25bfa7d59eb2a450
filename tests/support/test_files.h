#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace qemi::test {

// Writes bytes to a new file at path; the path, or nothing when it cannot be written.
inline QString writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        return {};
    }
    f.write(bytes);
    return path;
}

} // namespace qemi::test
