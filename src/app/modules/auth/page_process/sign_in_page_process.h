#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace qemi {

// The program started again to show the portal's sign-in page inside the window of the program
// that started it: "--sign-in-page --embed-into WINDOW [--page-address URL]" (with the portal's
// settings passed on). The web engine runs in this process only, so everything it used goes
// when the sign-in page closes.
namespace SignInPageProcess {

constexpr const char* kOption = "--sign-in-page";

// The arguments that start it for the window named windowId (EmbeddedWindow::idOf), showing
// address; with the settings of this process that the page needs (portal, trusted CA).
QStringList arguments(const QString& windowId, const QString& address);

// Whether these arguments (AppSettings' remaining ones) ask for the sign-in page's process.
bool requested(const QStringList& remaining);

// Runs it; returns the process's exit code.
int run(int argc, char* argv[], const QStringList& remaining);

} // namespace SignInPageProcess
} // namespace qemi
