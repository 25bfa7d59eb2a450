#include "app/common/storage/file_token_backend.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <stdexcept>

namespace qemi {

FileTokenBackend::FileTokenBackend(QString path) : m_path(std::move(path)) {}

QString FileTokenBackend::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/session/user_token");
}

std::optional<QString> FileTokenBackend::read() {
    QFile file(m_path);
    if (!file.exists()) {
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("the token file cannot be read");
    }
    return QString::fromUtf8(file.readAll());
}

bool FileTokenBackend::write(const QString& value) {
    const QString dir = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(dir)) {
        return false;
    }
    QFile::setPermissions(dir,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    // Restrict the temporary file before the secret is written into it.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(value.toUtf8());
    return file.commit();
}

bool FileTokenBackend::erase() {
    return !QFile::exists(m_path) || QFile::remove(m_path);
}

} // namespace qemi
