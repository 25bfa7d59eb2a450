#pragma once

#include <QString>

namespace qemi {

// Starts a downloaded installer the way the system opens a file the user double-clicks. Only
// Windows runs the portal's installer (the feed offers a Windows setup program); elsewhere the
// program keeps the file and says where it is.
class InstallerLauncher {
public:
    // Whether installers are started on this system.
    static bool startsInstallers();
    // Opens the installer at path through the system's shell (which shows its own checks of the
    // file's publisher). Returns false when the system refused or there is nothing to start.
    static bool start(const QString& path);
};

} // namespace qemi
