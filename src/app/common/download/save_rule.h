#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

class QTemporaryFile;

namespace qemi {

// The name a saved file takes: a base name and an optional extension (without its dot). Both
// usually come from the portal.
struct SaveName {
    QString base;
    std::optional<QString> extension;

    // "notes.pdf" -> {notes, pdf}; "README" -> {README, none}; ".pdf" -> {"", pdf}.
    static SaveName fromFileName(const QString& fileName);
    // The file name of the n-th choice: n = 0 "notes.pdf", n = 1 "notes(1).pdf", ... The parts
    // are made plain first (SaveRule::plainName); trailing dots and spaces of the name go, an
    // empty base name becomes "download" (".pdf" -> "download.pdf"), a leading "." becomes "_",
    // Windows' device names are prefixed with "_" ("CON.pdf" -> "_CON.pdf"), and names that
    // Windows Explorer interprets as it lists a folder (".url", ".lnk", ".scf", ".library-ms",
    // ".search-ms", "desktop.ini") get ".download" added ("a.lnk" -> "a.lnk.download").
    QString fileName(int n = 0) const;
};

// The one rule by which the program saves a file (notes, personal files, attachments,
// certificates):
//
// 1. The file goes into a folder (the user's Documents folder) under a plain name: directory
//    separators ("/", "\"), drive colons, control and format characters (the right-to-left
//    override) and the other characters that a file name cannot hold are replaced by "_", so a
//    name from the portal such as "..\..\x.exe" or "../x" stays inside the folder; a leading
//    "." becomes "_", so no hidden file is made (".notes.pdf" -> "_notes.pdf"; ".bash_profile",
//    whose base name is empty, -> "download.bash_profile"); trailing dots and spaces and
//    Windows' device names (CON, NUL, COM1, ...) are made harmless.
// 2. When "name.ext" is taken (a file, or a link even when it points nowhere), the first free
//    "name(n).ext" for n = 1, 2, 3, ... is used.
// 3. The bytes are written into a temporary file in the same folder and renamed to the chosen
//    name only once complete; a failed save leaves nothing behind, and a taken name is never
//    overwritten.
class SaveRule {
public:
    // The user's Documents folder (created when missing).
    static QString documentsFolder();
    // The name with every character that could leave the folder replaced by "_".
    static QString plainName(const QString& name);
    // The first path in folder at which no file exists, for n = 0, 1, 2, ...
    static QString freePath(const QString& folder, const SaveName& name);

    // Writes bytes by the rule; returns the path written. Throws std::runtime_error.
    static QString saveBytes(const QString& folder, const SaveName& name, const QByteArray& bytes);

    // A new temporary file in folder (created when missing), open for writing and removed when
    // destroyed unless committed. Throws std::runtime_error.
    static std::unique_ptr<QTemporaryFile> openTemporary(const QString& folder);
    // Renames the complete temporary file to the first free name in folder; returns the path.
    // Throws std::runtime_error (the temporary file is then still there, for its owner to drop).
    static QString commit(QTemporaryFile& file, const QString& folder, const SaveName& name);
};

} // namespace qemi
