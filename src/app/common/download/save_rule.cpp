#include "app/common/download/save_rule.h"
#include "app/common/download/download_logging.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <stdexcept>

namespace qemi {

namespace {

// How many "(n)" names are tried before a save gives up.
constexpr int kMaxChoices = 100000;

bool isUnsafe(QChar c) {
    static const QString reserved = QStringLiteral("/\\:<>\"|?*");
    // Control characters, and format characters such as the right-to-left override that make
    // "notes\u202Efdp.exe" read as "notesexe.pdf".
    const QChar::Category category = c.category();
    return category == QChar::Other_Control || category == QChar::Other_Format ||
           reserved.contains(c);
}

// A file at the path, or a link there even when it points nowhere: either way the name is taken.
bool isTaken(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// The text without its trailing dots and spaces.
QString trimmedEnd(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 &&
           (text.at(end - 1) == QLatin1Char('.') || text.at(end - 1) == QLatin1Char(' '))) {
        --end;
    }
    return text.left(end);
}

// Windows' device names (CON, NUL, COM1, ...), which it reserves whatever the extension: the
// part of a name before its first dot, without trailing spaces, in any case.
bool isReservedDeviceName(const QString& base) {
    const QString stem = base.section(QLatin1Char('.'), 0, 0).trimmed().toUpper();
    static const QStringList plain{QStringLiteral("CON"), QStringLiteral("PRN"),
                                   QStringLiteral("AUX"), QStringLiteral("NUL")};
    if (plain.contains(stem)) {
        return true;
    }
    return stem.size() == 4 &&
           (stem.startsWith(QLatin1String("COM")) || stem.startsWith(QLatin1String("LPT"))) &&
           stem.at(3) >= QLatin1Char('1') && stem.at(3) <= QLatin1Char('9');
}

// Files that Windows Explorer reads as it lists a folder (a shortcut's icon, a folder's
// settings): saved under such a name, a downloaded file would act before it is opened.
bool isInterpretedByExplorer(const QString& extension, const QString& name) {
    static const QStringList extensions{QStringLiteral("url"), QStringLiteral("lnk"),
                                        QStringLiteral("scf"), QStringLiteral("library-ms"),
                                        QStringLiteral("search-ms")};
    return extensions.contains(extension, Qt::CaseInsensitive) ||
           name.compare(QLatin1String("desktop.ini"), Qt::CaseInsensitive) == 0;
}

[[noreturn]] void fail(const QString& text) {
    throw std::runtime_error(text.toStdString());
}

} // namespace

SaveName SaveName::fromFileName(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) {
        return {fileName, std::nullopt};
    }
    return {fileName.left(dot), fileName.mid(dot + 1)};
}

QString SaveName::fileName(int n) const {
    QString b = SaveRule::plainName(base);
    QString ext = extension ? trimmedEnd(SaveRule::plainName(*extension)) : QString();
    if (ext.isEmpty()) {
        // Windows drops a name's trailing dots and spaces: "notes. " would become "notes".
        b = trimmedEnd(b);
    }
    if (b.isEmpty()) {
        // An empty base name (a file the portal names only by its type) is never a hidden file.
        b = QStringLiteral("download");
    } else if (b.startsWith(QLatin1Char('.'))) {
        // No hidden files: ".notes.pdf" is saved as "_notes.pdf".
        b[0] = QLatin1Char('_');
    }
    if (isReservedDeviceName(b)) {
        b.prepend(QLatin1Char('_')); // "CON.pdf" would open the console on Windows
    }
    if (n > 0) {
        b += QLatin1Char('(') + QString::number(n) + QLatin1Char(')');
    }
    const QString name = ext.isEmpty() ? b : b + QLatin1Char('.') + ext;
    return isInterpretedByExplorer(ext, name) ? name + QStringLiteral(".download") : name;
}

QString SaveRule::documentsFolder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QDir().mkpath(folder);
    return folder;
}

QString SaveRule::plainName(const QString& name) {
    QString plain = name;
    for (QChar& c : plain) {
        if (isUnsafe(c)) {
            c = QLatin1Char('_');
        }
    }
    return plain;
}

QString SaveRule::freePath(const QString& folder, const SaveName& name) {
    const QDir dir(folder);
    for (int n = 0; n < kMaxChoices; ++n) {
        const QString path = dir.filePath(name.fileName(n));
        if (!isTaken(path)) {
            return path;
        }
    }
    fail(QStringLiteral("no free name for %1 in %2").arg(name.fileName(), folder));
}

QString SaveRule::saveBytes(const QString& folder, const SaveName& name, const QByteArray& bytes) {
    std::unique_ptr<QTemporaryFile> file = openTemporary(folder);
    if (file->write(bytes) != bytes.size() || !file->flush()) {
        fail(QStringLiteral("cannot write %1: %2").arg(file->fileName(), file->errorString()));
    }
    return commit(*file, folder, name);
}

std::unique_ptr<QTemporaryFile> SaveRule::openTemporary(const QString& folder) {
    if (!QDir().mkpath(folder)) {
        fail(QStringLiteral("cannot create the folder %1").arg(folder));
    }
    auto file = std::make_unique<QTemporaryFile>(
        QDir(folder).filePath(QStringLiteral(".qemi-XXXXXX.part")));
    file->setAutoRemove(true);
    if (!file->open()) {
        fail(QStringLiteral("cannot create a file in %1: %2").arg(folder, file->errorString()));
    }
    return file;
}

QString SaveRule::commit(QTemporaryFile& file, const QString& folder, const SaveName& name) {
    const QDir dir(folder);
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    if (!file.flush()) {
        fail(QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString()));
    }
    for (int n = 0; n < kMaxChoices; ++n) {
        const QString path = dir.filePath(name.fileName(n));
        // The name is plain; this only guards the rule itself.
        if (QFileInfo(path).absoluteDir().canonicalPath() != canonicalFolder) {
            fail(QStringLiteral("%1 is not inside %2").arg(path, folder));
        }
        if (isTaken(path)) {
            continue;
        }
        // A rename never replaces an existing file: a name taken meanwhile is skipped.
        if (file.rename(path)) {
            file.setAutoRemove(false);
            qCDebug(lcDownload).noquote() << "File downloaded successfully: " + path;
            return path;
        }
        if (!isTaken(path)) {
            fail(QStringLiteral("cannot save %1: %2").arg(path, file.errorString()));
        }
    }
    fail(QStringLiteral("no free name for %1 in %2").arg(name.fileName(), folder));
}

} // namespace qemi
