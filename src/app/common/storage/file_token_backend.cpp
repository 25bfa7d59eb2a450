#include "app/common/storage/file_token_backend.h"
#include "app/common/storage/storage_logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStandardPaths>

#if defined(Q_OS_UNIX)
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace qemi {

namespace {

constexpr QFileDevice::Permissions kOwnerOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

#if defined(Q_OS_UNIX)
// Writes bytes into a new file that is private from its creation (mkstemp makes it 0600 whatever
// the umask), then renames it over path. Nothing is left behind on failure.
bool writePrivately(const QString& path, const QByteArray& bytes) {
    QByteArray pattern = QFile::encodeName(path) + ".XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0) {
        return false;
    }
    bool ok = fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    qsizetype written = 0;
    while (ok && written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        ok = n > 0;
        written += ok ? n : 0;
    }
    ok = ok && fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && std::rename(pattern.constData(), QFile::encodeName(path).constData()) == 0;
    if (!ok) {
        ::unlink(pattern.constData());
    }
    return ok;
}
#endif

} // namespace

FileTokenBackend::FileTokenBackend(QString path) : m_path(std::move(path)) {}

QString FileTokenBackend::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/session/user_token");
}

void FileTokenBackend::read(ReadDone done) {
    QFile file(m_path);
    if (!file.exists()) {
        done({std::nullopt, {}});
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        done({std::nullopt, QStringLiteral("the token file cannot be read")});
        return;
    }
    done({QString::fromUtf8(file.readAll()), {}});
}

void FileTokenBackend::write(const QString& value, Done done) {
    done(writeFile(value));
}

bool FileTokenBackend::writeFile(const QString& value) {
    const QString dir = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(dir)) {
        return false;
    }
    // A folder that cannot be made private is no place for the token.
    if (!QFile::setPermissions(dir, kOwnerOnlyFolder)) {
        qCWarning(lcTokenFile) << "the token folder cannot be made private";
        return false;
    }
#if defined(Q_OS_UNIX)
    return writePrivately(m_path, value.toUtf8());
#else
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    // Restricted before the secret is written into it; a failure fails the write.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        file.cancelWriting();
        return false;
    }
    file.write(value.toUtf8());
    return file.commit();
#endif
}

void FileTokenBackend::erase(Done done) {
    done(!QFile::exists(m_path) || QFile::remove(m_path));
}

} // namespace qemi
