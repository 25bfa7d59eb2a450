#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

namespace qemi {

// The program started again to show one web page inside the window of the program that started
// it: "--page-window PAGE --embed-into WINDOW" (with the portal's settings passed on), where
// PAGE is the page's window, a qrc: address of the program's own QML. What the page shows
// comes over the process's input (PageChannel's setup), never on the command line, which
// other users of the machine can read. The web engine runs in this process only, so everything
// it used goes when the page closes.
namespace PageWindowProcess {

constexpr const char* kOption = "--page-window";

// The arguments that start it with page for the window named windowId (EmbeddedWindow::idOf);
// with the settings of this process that a page needs (portal, trusted CA).
QStringList arguments(const QUrl& page, const QString& windowId);

// Whether these arguments (AppSettings' remaining ones) ask for a page's process.
bool requested(const QStringList& remaining);

// Runs it; returns the process's exit code.
int run(int argc, char* argv[], const QStringList& remaining);

} // namespace PageWindowProcess
} // namespace qemi
