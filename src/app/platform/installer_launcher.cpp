#include "app/platform/installer_launcher.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>

namespace qemi {

bool InstallerLauncher::startsInstallers() {
#ifdef Q_OS_WIN
    return true;
#else
    return false;
#endif
}

bool InstallerLauncher::accepts(const QString& fileName, bool startsInstallers) {
    if (!startsInstallers) {
        return true;
    }
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    return suffix == QLatin1String("exe") || suffix == QLatin1String("msi");
}

QByteArray InstallerLauncher::zoneIdentifier(const QUrl& url) {
    // Zone 3 is the Internet zone. The address goes without credentials or query.
    const QByteArray host =
        url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toEncoded();
    return "[ZoneTransfer]\r\nZoneId=3\r\nHostUrl=" + host + "\r\n";
}

bool InstallerLauncher::markFromTheWeb(const QString& path, const QUrl& url) {
#ifdef Q_OS_WIN
    // The mark lives in the file's alternate data stream "Zone.Identifier".
    QFile mark(path + QStringLiteral(":Zone.Identifier"));
    if (!mark.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    const QByteArray text = zoneIdentifier(url);
    return mark.write(text) == text.size();
#else
    Q_UNUSED(path);
    Q_UNUSED(url);
    return true;
#endif
}

bool InstallerLauncher::start(const QString& path) {
    if (!startsInstallers() || !QFileInfo(path).isFile()) {
        return false;
    }
    // The shell's open verb: an installer that asks for elevation gets the system's prompt.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace qemi
