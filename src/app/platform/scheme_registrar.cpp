#include "app/platform/scheme_registrar.h"
#include "app/platform/platform_logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

namespace qemi {

QString SchemeRegistrar::commandLine(const QString& executablePath) {
    return QLatin1Char('"') + QDir::toNativeSeparators(executablePath) +
           QStringLiteral("\" \"%1\"");
}

void SchemeRegistrar::writeClassesEntries(QSettings& classes, const QString& executablePath) {
    classes.setValue(QStringLiteral("qemi/URL Protocol"), QString());
    classes.setValue(QStringLiteral("qemi/shell/open/command/Default"),
                     commandLine(executablePath));
    classes.sync();
}

QString SchemeRegistrar::desktopExecQuote(const QString& argument) {
    QString escaped;
    for (const QChar c : argument) {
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
        while (!lines.isEmpty() && lines.last().isEmpty()) {
            lines.removeLast();
        }
    }
    lines.removeIf(
        [](const QString& l) { return l.startsWith(QLatin1String("x-scheme-handler/qemi=")); });
    const qsizetype section = lines.indexOf(QStringLiteral("[Default Applications]"));
    if (section < 0) {
        lines.append(QStringLiteral("[Default Applications]"));
        lines.append(association);
    } else {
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

void SchemeRegistrar::registerScheme() {
    const QString exe = QCoreApplication::applicationFilePath();
#ifdef Q_OS_WIN
    QSettings classes(QStringLiteral("HKEY_CURRENT_USER\\Software\\Classes"),
                      QSettings::NativeFormat);
    writeClassesEntries(classes, exe);
#else
    const QString apps = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                         QStringLiteral("/applications");
    const QString mimeapps =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
        QStringLiteral("/mimeapps.list");
    if (!writeDesktopEntry(apps, mimeapps, exe)) {
        qCWarning(lcScheme) << "could not register the qemi: link handler";
    }
#endif
}

} // namespace qemi
