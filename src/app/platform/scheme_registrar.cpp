/*
 * Makes the running program the system's handler of qemi: links: through registry keys on Windows,
 * elsewhere through a desktop entry and a line in mimeapps.list. Off Windows it first looks for a
 * system-wide entry that already starts this executable; if there is one, the per-user entry is
 * taken away, otherwise it is written anew. Both paths meet in the Exec value, which one method
 * quotes and another reads back, so the two must stay inverse to each other. Files are replaced
 * through QSaveFile, so a failed write leaves the old content standing.
 */
#include "app/platform/scheme_registrar.h"
#include "app/platform/platform_logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

namespace qemi {

namespace {

constexpr char kSchemeMimeType[] = "x-scheme-handler/qemi";

// The keys of a desktop entry's [Desktop Entry] group; none when the file cannot be read.
QHash<QString, QString> desktopEntryKeys(const QString& path) {
    QHash<QString, QString> keys;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return keys;
    }
    bool inEntry = false;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Keys count only until the next header, so the Exec of a further group, such as a
            // desktop action, cannot replace the entry's own.
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Drops lines without "=" or with nothing before it. The split is at the first "=", so
        // "Exec=app --x=1" keeps the value "app --x=1"; a repeated key takes its last value.
        if (!inEntry || line.startsWith(QLatin1Char('#')) || equals <= 0) {
            continue;
        }
        keys.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return keys;
}

// The file a program named in an Exec value is: an absolute path as it is, a bare name the first
// executable file of that name on searchPath (relative folders skipped); empty when none.
QString resolveProgram(const QString& program, const QStringList& searchPath) {
    // A relative path such as "bin/app" resolves to nothing, since there is no folder it could
    // reliably be relative to.
    if (program.contains(QLatin1Char('/'))) {
        return QDir::isAbsolutePath(program) ? program : QString();
    }
    if (program.isEmpty()) {
        return {};
    }
    for (const QString& folder : searchPath) {
        if (!QDir::isAbsolutePath(folder)) {
            continue;
        }
        const QFileInfo candidate(folder + QLatin1Char('/') + program);
        if (candidate.isFile() && candidate.isExecutable()) {
            return candidate.filePath();
        }
    }
    return {};
}

bool sameFile(const QString& a, const QString& b) {
    // Canonical paths follow symbolic links, so a link in /usr/bin equals the program it points
    // to. The path is empty for a file that does not exist, and the check keeps two missing files
    // from counting as the same.
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    return !canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath();
}

// XDG_DATA_DIRS, or its default when unset or empty.
QStringList systemDataDirs() {
    const QStringList dirs =
        qEnvironmentVariable("XDG_DATA_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    return dirs.isEmpty()
               ? QStringList{QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")}
               : dirs;
}

} // namespace

// The quotes keep a path with spaces one word, and Windows puts the link in place of %1: C:/My
// Apps/q.exe becomes "C:\My Apps\q.exe" "%1".
QString SchemeRegistrar::commandLine(const QString& executablePath) {
    return QLatin1Char('"') + QDir::toNativeSeparators(executablePath) +
           QStringLiteral("\" \"%1\"");
}

void SchemeRegistrar::writeClassesEntries(QSettings& classes, const QString& executablePath) {
    // The mere presence of this value marks the key as a URL scheme, so its text stays empty. In
    // these names "/" separates subkeys, and "Default" below addresses the key's unnamed value in
    // a registry QSettings.
    classes.setValue(QStringLiteral("qemi/URL Protocol"), QString());
    classes.setValue(QStringLiteral("qemi/shell/open/command/Default"),
                     commandLine(executablePath));
    classes.sync();
}

QString SchemeRegistrar::desktopExecQuote(const QString& argument) {
    QString escaped;
    for (const QChar c : argument) {
        // These four characters keep a special meaning inside double quotes in an Exec value, so
        // each gets a backslash: /opt/a$b/q becomes "/opt/a\$b/q".
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\')) {
            escaped += QLatin1Char('\\');
        }
        escaped += c;
    }
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

bool SchemeRegistrar::writeDesktopEntry(const QString& applicationsDir, const QString& mimeappsList,
                                        const QString& executablePath) {
    const QString fileName = QString::fromLatin1(kDesktopFileName);
    if (!QDir().mkpath(applicationsDir)) {
        return false;
    }
    QSaveFile entry(applicationsDir + QLatin1Char('/') + fileName);
    if (!entry.open(QIODevice::WriteOnly)) {
        return false;
    }
    // In a desktop entry's Exec key a literal "%" is written "%%"; %u is the link.
    QString exec = desktopExecQuote(executablePath);
    // Doubling comes before the text is put into the template, so the template's own %u stays a
    // field code: /opt/100%/q is written as /opt/100%%/q.
    exec.replace(QLatin1Char('%'), QStringLiteral("%%"));
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=QEMI\n"
                                        "Exec=%1 %u\n"
                                        "MimeType=x-scheme-handler/qemi;\n"
                                        "NoDisplay=true\n"
                                        "Terminal=false\n")
                             .arg(exec);
    entry.write(text.toUtf8());
    // The entry must be in place before the list names it; if this fails, the list is left
    // untouched.
    if (!entry.commit()) {
        return false;
    }

    // Make it the default handler, keeping every other line of the list.
    const QString association = QStringLiteral("x-scheme-handler/qemi=") + fileName;
    QStringList lines;
    QFile list(mimeappsList);
    if (list.open(QIODevice::ReadOnly)) {
        lines = QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'));
        list.close();
        // Trailing empty lines go because one line break is added again on writing; otherwise the
        // file would grow at every start.
        while (!lines.isEmpty() && lines.last().isEmpty()) {
            lines.removeLast();
        }
    }
    // Removes the association from every section, whichever program it named, so that exactly one
    // remains after the insertion. It must run before the section is looked up, as removing lines
    // shifts the indexes.
    lines.removeIf(
        [](const QString& l) { return l.startsWith(QLatin1String("x-scheme-handler/qemi=")); });
    const qsizetype section = lines.indexOf(QStringLiteral("[Default Applications]"));
    if (section < 0) {
        lines.append(QStringLiteral("[Default Applications]"));
        lines.append(association);
    } else {
        // Directly below the header the line is sure to belong to this section, whatever sections
        // follow.
        lines.insert(section + 1, association);
    }
    QDir().mkpath(QFileInfo(mimeappsList).absolutePath());
    QSaveFile out(mimeappsList);
    if (!out.open(QIODevice::WriteOnly)) {
        return false;
    }
    out.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    return out.commit();
}

// Undoes what writeDesktopEntry does to the path: the value "/opt/a\$b/100%%/q" %u gives
// /opt/a$b/100%/q. The quoted branch ends at the first quote without a backslash before it, the
// other at the first space.
QString SchemeRegistrar::desktopExecProgram(const QString& exec) {
    const QString value = exec.trimmed();
    QString program;
    if (value.startsWith(QLatin1Char('"'))) {
        // A quoted word: a backslash takes the next character as it is (desktopExecQuote).
        for (qsizetype i = 1; i < value.size() && value[i] != QLatin1Char('"'); ++i) {
            if (value[i] == QLatin1Char('\\') && i + 1 < value.size()) {
                ++i;
            }
            program += value[i];
        }
    } else {
        program = value.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    }
    return program.replace(QStringLiteral("%%"), QStringLiteral("%"));
}

bool SchemeRegistrar::systemEntryStarts(const QStringList& systemDataDirs, const QString& desktopId,
                                        const QString& executablePath,
                                        const QStringList& searchPath) {
    for (const QString& dir : systemDataDirs) {
        if (!QDir::isAbsolutePath(dir)) {
            continue;
        }
        const QString path = dir + QStringLiteral("/applications/") + desktopId;
        // Only a missing entry moves the search on to the next folder; one that exists gives the
        // final answer below, even if it is hidden or lacks the scheme.
        if (!QFileInfo(path).isFile()) {
            continue;
        }
        // The first entry of this name is the one the desktop uses.
        const QHash<QString, QString> keys = desktopEntryKeys(path);
        const QStringList mimeTypes =
            keys.value(QStringLiteral("MimeType")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        if (keys.value(QStringLiteral("Type")) != QLatin1String("Application") ||
            keys.value(QStringLiteral("Hidden")) == QLatin1String("true") ||
            !mimeTypes.contains(QLatin1String(kSchemeMimeType), Qt::CaseInsensitive)) {
            return false;
        }
        // A program that cannot be resolved arrives as an empty path, which sameFile never
        // matches.
        return sameFile(
            resolveProgram(desktopExecProgram(keys.value(QStringLiteral("Exec"))), searchPath),
            executablePath);
    }
    return false;
}

bool SchemeRegistrar::removeDesktopEntry(const QString& applicationsDir,
                                         const QString& mimeappsList,
                                         const QString& executablePath) {
    const QString fileName = QString::fromLatin1(kDesktopFileName);
    const QString path = applicationsDir + QLatin1Char('/') + fileName;
    // Without an entry file the list is still gone through, so an association left behind by a
    // removal that stopped halfway is cleared at a later start.
    if (QFileInfo::exists(path)) {
        const QString program =
            desktopExecProgram(desktopEntryKeys(path).value(QStringLiteral("Exec")));
        // An entry whose program no longer exists also compares as different, and is kept along
        // with its association.
        if (!sameFile(program, executablePath)) {
            return true; // another program's (a build of the client): its own to keep
        }
        if (!QFile::remove(path)) {
            return false;
        }
    }

    // Our entry's name out of the qemi: association lines; a line left with none goes.
    QFile list(mimeappsList);
    if (!list.open(QIODevice::ReadOnly)) {
        return true; // no list: nothing names the entry
    }
    QStringList lines = QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'));
    list.close();
    const QString key = QString::fromLatin1(kSchemeMimeType) + QLatin1Char('=');
    bool changed = false;
    // Goes backwards, so removing a line does not shift those still to be visited.
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        if (!lines[i].startsWith(key)) {
            continue;
        }
        // Only our name leaves the line: "qemi-url-handler.desktop;other.desktop" becomes
        // "other.desktop;", and the other handler moves up to first place.
        QStringList ids = lines[i].mid(key.size()).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        if (ids.removeAll(fileName) == 0) {
            continue;
        }
        changed = true;
        if (ids.isEmpty()) {
            lines.removeAt(i);
        } else {
            lines[i] = key + ids.join(QLatin1Char(';')) + QLatin1Char(';');
        }
    }
    // A list that never named the entry is not rewritten.
    if (!changed) {
        return true;
    }
    QSaveFile out(mimeappsList);
    if (!out.open(QIODevice::WriteOnly)) {
        return false;
    }
    // No line break is added here: splitting kept the empty piece after the last one, and joining
    // restores it.
    out.write(lines.join(QLatin1Char('\n')).toUtf8());
    return out.commit();
}

void SchemeRegistrar::registerScheme() {
    // Needs the application object to exist, since Qt works out the path through it.
    const QString exe = QCoreApplication::applicationFilePath();
#ifdef Q_OS_WIN
    // The current user's branch can be written without administrator rights.
    QSettings classes(QStringLiteral("HKEY_CURRENT_USER\\Software\\Classes"),
                      QSettings::NativeFormat);
    writeClassesEntries(classes, exe);
#else
    const QString apps = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                         QStringLiteral("/applications");
    const QString mimeapps =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
        QStringLiteral("/mimeapps.list");
    // The installed program: its package's entry handles the links (and goes with the package).
    const QString systemEntry = QStringLiteral(QEMI_APP_ID ".desktop");
    if (systemEntryStarts(
            systemDataDirs(), systemEntry, exe,
            qEnvironmentVariable("PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts))) {
        qCInfo(lcScheme).noquote() << "qemi: links are handled by the system's" << systemEntry;
        // A failure is only logged: the system's entry exists all the same, and the next start
        // tries again.
        if (!removeDesktopEntry(apps, mimeapps, exe)) {
            qCWarning(lcScheme) << "could not remove the per-user qemi: link handler";
        }
        return;
    }
    if (!writeDesktopEntry(apps, mimeapps, exe)) {
        qCWarning(lcScheme) << "could not register the qemi: link handler";
    }
#endif
}

} // namespace qemi
