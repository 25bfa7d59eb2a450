#pragma once

#include <QString>

class QDBusConnection;

namespace qemi {

// Which file chooser the student gets when a feature asks for a file.
enum class FileDialogKind {
    // Linux: the desktop's own chooser, through the XDG desktop portal (Qt's portal theme).
    DesktopPortal,
    // The platform theme the environment named (QT_QPA_PLATFORMTHEME): its own chooser where it
    // has one, else Qt Quick's.
    PlatformTheme,
    // Qt Quick's own dialog, drawn inside the window.
    QtQuick,
    // Windows and macOS: the system's dialog.
    System,
};

// The choice, given the setting (QEMI_FILE_DIALOG: "auto" or empty, "portal" or "quick"), the
// platform theme the environment names (QT_QPA_PLATFORMTHEME, empty when none) and whether the
// desktop portal's file chooser answers on the session bus. On Linux a theme the environment
// named is kept; otherwise the portal's chooser wherever it answers, and Qt Quick's own dialog
// where not.
FileDialogKind chooseFileDialog(const QString& setting, const QString& platformTheme,
                                bool portalAnswers);

// Whether the desktop portal's file chooser answers on that bus (it tells its version). A portal
// that is not running but can be started is started by the question.
bool desktopPortalFileChooserOn(const QDBusConnection& bus);

// Before the application object exists: makes the choice for this run, logs it once and, for the
// portal, selects Qt's portal platform theme; for Qt Quick's own dialog, no native one is used
// even where the platform offers one.
void applyFileDialogChoice();
// Once the application object exists (its theme is loaded): the theme chosen above leaves the
// environment, so programs the client starts (a browser) do not inherit it.
void finishFileDialogChoice();
// Before a dialog opens through the portal. Qt's portal theme asks the portal for its chooser's
// version as the application object is made and uses the portal only once that answer has been
// read, which Qt 6.4 does when the session bus is used again; until then its dialogs are
// Qt Quick's, and a dialog stays what it was first. A question of our own reads it in (the
// theme takes it from the event queue).
void takeInPortalAnswers();

// The choice this run made (Qt Quick's dialog until it is made).
FileDialogKind fileDialogKind();
// For the log: which chooser the student gets.
QString describeFileDialog(FileDialogKind kind, const QString& platformTheme);

} // namespace qemi
