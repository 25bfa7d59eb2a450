#include "app/platform/installer_launcher.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace qemi {

bool InstallerLauncher::startsInstallers() {
#ifdef Q_OS_WIN
    return true;
#else
    return false;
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
