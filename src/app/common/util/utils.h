#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>
#include <optional>

namespace qemi {

// Small shared operations.
class Utils {
public:
    // The stored session token, if any.
    static std::optional<QString> getUserToken();

    // "05 Mar 24" from an ISO 8601 date or date-time. A text with a zone designator denotes an
    // instant and its date is read in UTC; without one it is taken as written.
    // Throws std::invalid_argument when the text does not parse.
    static QString formatDate(const QString& text);
    // An ISO 8601 date-time; without a zone designator it is local time. Invalid when it does
    // not parse.
    static QDateTime parseDateTime(const QString& text);

    // Opens the address in the system browser. Only http, https and mailto addresses are opened:
    // links come from the portal's HTML, and other schemes can start programs.
    // Returns false when the address is refused or no browser could be started.
    static bool openDeviceBrowser(const QUrl& url);
    static bool isBrowserSafe(const QUrl& url);

    // Inserts 75 "&nbsp;" before the last closing tag ("</"); unchanged when there is none.
    static QString addSpacesToLastElement(const QString& markup);

    // Asks the window to show the exit dialog.
    static void showExitAppDialog();
};

// Requests that views answer with dialogs of their own.
class DialogRequests : public QObject {
    Q_OBJECT
public:
    static DialogRequests& instance();

signals:
    void exitAppDialogRequested();
};

} // namespace qemi
