#pragma once

#include <QString>
#include <QStringList>

class QSettings;

namespace qemi {

// Registers the qemi: URL scheme so that opening a qemi link anywhere in the system starts this
// program with the link as its argument. Rewritten at every start with the running executable,
// except on a Linux desktop where the program is the installed one: its package's desktop entry
// handles the links, and a per-user entry would override it and outlive the package.
class SchemeRegistrar {
public:
    // Registers for the running executable, on this platform (or, when the system's desktop
    // entry already starts it for qemi: links, removes the per-user entry it wrote earlier).
    static void registerScheme();

    // Windows: under HKEY_CURRENT_USER\Software\Classes, key "qemi" with the empty string value
    // "URL Protocol", and "qemi\shell\open\command" whose default value is "<exe>" "%1".
    // classes is that Software\Classes key (a registry QSettings on Windows, any QSettings in
    // tests).
    static void writeClassesEntries(QSettings& classes, const QString& executablePath);
    static QString commandLine(const QString& executablePath);

    // Elsewhere: an XDG desktop entry for x-scheme-handler/qemi in applicationsDir, made the
    // default handler in mimeappsList. Returns false when a file could not be written.
    static bool writeDesktopEntry(const QString& applicationsDir, const QString& mimeappsList,
                                  const QString& executablePath);
    static QString desktopExecQuote(const QString& argument);
    static constexpr const char* kDesktopFileName = "qemi-url-handler.desktop";

    // Whether the system makes executablePath the handler of qemi: links already: the desktop
    // entry desktopId (the installed program's, "org.qemi.Client.desktop") in the applications
    // folder of systemDataDirs (XDG_DATA_DIRS; the first folder that has an entry of that name
    // decides, as on any desktop) is shown (not Hidden), handles x-scheme-handler/qemi and its
    // Exec starts executablePath: an absolute program, or a name found first on searchPath (PATH).
    // A program run from a build folder is started by no such entry.
    static bool systemEntryStarts(const QStringList& systemDataDirs, const QString& desktopId,
                                  const QString& executablePath, const QStringList& searchPath);
    // Removes the per-user entry of applicationsDir when it starts executablePath (the one this
    // program wrote at an earlier start), and the line of mimeappsList that made it the default
    // handler; an entry of another program and every other line are kept. Returns false when a
    // file could not be changed.
    static bool removeDesktopEntry(const QString& applicationsDir, const QString& mimeappsList,
                                   const QString& executablePath);
    // The program an Exec value starts (its first word, unquoted), as written; empty when none.
    static QString desktopExecProgram(const QString& exec);
};

} // namespace qemi
