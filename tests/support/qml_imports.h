#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QString>
#include <QStringList>

namespace qemi::test {

// The import paths of an engine on a machine where one of Qt's QML modules is not installed
// (modulePath as "Qt/labs/folderlistmodel"): Qt's own QML folder is replaced by a folder made in
// into that links to everything of it but that module.
inline QStringList importPathsWithout(const QStringList& importPaths, const QString& modulePath,
                                      const QString& into) {
    const QString qtImports =
        QDir(QLibraryInfo::path(QLibraryInfo::QmlImportsPath)).canonicalPath();
    QString from = qtImports;
    QString to = into;
    for (const QString& part : modulePath.split(QLatin1Char('/'))) {
        QDir().mkpath(to);
        const QFileInfoList entries =
            QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
        for (const QFileInfo& entry : entries) {
            if (entry.fileName() != part) {
                QFile::link(entry.absoluteFilePath(), to + QLatin1Char('/') + entry.fileName());
            }
        }
        from += QLatin1Char('/') + part;
        to += QLatin1Char('/') + part;
    }
    QStringList paths;
    for (const QString& path : importPaths) {
        paths << (QDir(path).canonicalPath() == qtImports ? into : path);
    }
    return paths;
}

} // namespace qemi::test
