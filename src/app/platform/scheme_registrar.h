#pragma once

#include <QString>

class QSettings;

namespace qemi {

// Registers the qemi: URL scheme so that opening a qemi link anywhere in the system starts this
// program with the link as its argument. Rewritten at every start with the running executable.
class SchemeRegistrar {
public:
    // Registers for the running executable, on this platform.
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
};

} // namespace qemi
