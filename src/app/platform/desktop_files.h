#pragma once

#include <QString>

namespace qemi {

// Hands a saved file to the desktop: opened in the system's default program for its type, or
// shown selected in the file manager. Every call of the program goes through here, so that tests
// can install a backend that records the calls instead of starting programs.
class DesktopFiles {
public:
    class Backend {
    public:
        virtual ~Backend() = default;
        // Opens the file in the default program; false when nothing could be started.
        virtual bool open(const QString& path) = 0;
        // Shows the file's folder with the file selected where the desktop can, else opens the
        // folder.
        virtual void showInFolder(const QString& path) = 0;
    };

    static bool open(const QString& path) { return current().open(path); }
    static void showInFolder(const QString& path) { current().showInFolder(path); }

    // The backend in force: the system's unless a test installed another.
    static Backend& current();
    // Installs backend (not owned); nullptr restores the system's.
    static void install(Backend* backend);

    // The system's own: QDesktopServices for opening; for showing, on Linux the file manager's
    // D-Bus service org.freedesktop.FileManager1 (ShowItems) when it answers, else the folder is
    // opened; on Windows Explorer with the file selected.
    static Backend& system();
};

} // namespace qemi
