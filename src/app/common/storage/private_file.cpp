/*
 * Replaces private files as a whole and reads JSON objects back from them. write() makes and
 * restricts the folder, then writeNewFile() fills a temporary file and moves it over the target,
 * with system calls on Unix and QSaveFile elsewhere. ofStudent() builds a path that can be given
 * to both write() and readObject().
 */
#include "app/common/storage/private_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStandardPaths>

#if defined(Q_OS_UNIX)
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace qemi::PrivateFile {

namespace {

constexpr QFileDevice::Permissions kOwnerOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

#if defined(Q_OS_UNIX)
// mkstemp makes the file 0600 whatever the umask; it is renamed over path once complete.
bool writeNewFile(const QString& path, const QByteArray& bytes) {
    // The temporary file lies beside the target because rename() cannot cross file systems.
    // mkstemp() fills in the X's in place, so pattern holds the real name for the rename and the
    // unlink.
    QByteArray pattern = QFile::encodeName(path) + ".XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0) {
        return false;
    }
    bool ok = fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    qsizetype written = 0;
    // One call may take only part: of 10 bytes, 6 and then 4 bring written to 10. An interrupted
    // call is repeated with nothing added; zero or another error ends the loop.
    while (ok && written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        ok = n > 0;
        written += ok ? n : 0;
    }
    // Flushed before the rename, or a crash could leave the final name on contents that never
    // reached the disk.
    ok = ok && fsync(fd) == 0;
    // close() comes first in the expression so that the descriptor is released after an earlier
    // failure too.
    ok = (::close(fd) == 0) && ok;
    ok = ok && std::rename(pattern.constData(), QFile::encodeName(path).constData()) == 0;
    if (!ok) {
        ::unlink(pattern.constData());
    }
    return ok;
}
#else
bool writeNewFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    // Restricted before anything is written into it; a failure fails the write.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        file.cancelWriting();
        return false;
    }
    // The result is not needed here: QSaveFile remembers a write error, and commit() then returns
    // false and leaves the target as it was.
    file.write(bytes);
    return file.commit();
}
#endif

} // namespace

bool write(const QString& path, const QByteArray& bytes) {
    const QString dir = QFileInfo(path).absolutePath();
    // A folder that cannot be made private is no place for the file.
    if (!QDir().mkpath(dir) || !QFile::setPermissions(dir, kOwnerOnlyFolder)) {
        return false;
    }
    return writeNewFile(path, bytes);
}

QJsonObject readObject(const QString& path, bool* unreadable) {
    if (unreadable) {
        *unreadable = false;
    }
    QFile file(path);
    if (!file.exists()) {
        return {};
    }
    const QJsonDocument document =
        file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()) : QJsonDocument();
    // A failed open, malformed text and a top-level array all end here, and object() is empty for
    // each of them.
    if (!document.isObject() && unreadable) {
        *unreadable = true;
    }
    return document.object();
}

QString ofStudent(qint64 studentId, const QString& name) {
    // For student 42 and the name "a.json" the path ends in /students/42/a.json.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/students/") + QString::number(studentId) + QLatin1Char('/') + name;
}

} // namespace qemi::PrivateFile
