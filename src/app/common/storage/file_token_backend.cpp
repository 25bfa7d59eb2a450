/*
 * Keeps the token as UTF-8 text in the file at m_path and calls the callback before read(),
 * write() or erase() returns, so a caller must have its own state ready beforehand.
 */
#include "app/common/storage/file_token_backend.h"
#include "app/common/storage/private_file.h"
#include "app/common/storage/storage_logging.h"

#include <QFile>
#include <QLoggingCategory>
#include <QStandardPaths>

namespace qemi {

FileTokenBackend::FileTokenBackend(QString path) : m_path(std::move(path)) {}

QString FileTokenBackend::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/session/user_token");
}

void FileTokenBackend::read(ReadDone done) {
    QFile file(m_path);
    // No file means no token, which is no error; a file that exists but cannot be opened is one.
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
    if (!PrivateFile::write(m_path, value.toUtf8())) {
        qCWarning(lcTokenFile) << "the token file cannot be written privately";
        return false;
    }
    return true;
}

void FileTokenBackend::erase(Done done) {
    // A missing file counts as erased, so erasing twice succeeds both times.
    done(!QFile::exists(m_path) || QFile::remove(m_path));
}

} // namespace qemi
