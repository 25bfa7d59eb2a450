#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace qemi {

// Starts a downloaded installer the way the system opens a file the user double-clicks. Only
// Windows runs the portal's installer (the feed offers a Windows setup program); elsewhere the
// program keeps the file and says where it is.
class InstallerLauncher {
public:
    // Whether installers are started on this system.
    static bool startsInstallers();
    // Whether a file of this name may be taken as the installer: where installers are started,
    // a Windows program or package (".exe", ".msi") only; elsewhere any name, as nothing is
    // opened.
    static bool accepts(const QString& fileName) { return accepts(fileName, startsInstallers()); }
    static bool accepts(const QString& fileName, bool startsInstallers);
    // Marks the file as downloaded from url (the "mark of the web"), so the system's own
    // reputation check runs when it is opened. Only Windows keeps such a mark; elsewhere
    // nothing is written and the answer is true.
    static bool markFromTheWeb(const QString& path, const QUrl& url);
    // The mark's text: the Internet zone and the address it came from.
    static QByteArray zoneIdentifier(const QUrl& url);
    // Opens the installer at path through the system's shell (which shows its own checks of the
    // file's publisher). Returns false when the system refused or there is nothing to start.
    static bool start(const QString& path);
};

} // namespace qemi
