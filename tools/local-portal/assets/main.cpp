/*
 * Fills a media folder through the image and document writers, then opens a stamp file, which is
 * touched only when both writers succeeded; the exit code tells bad usage (2) from a failed write
 * (1).
 */
#include "portal_assets.h"

#include <QFile>
#include <QGuiApplication>
#include <QTextStream>

// Writes the pictures and documents the local portal serves. Runs at build time.
bool writeFile(const QDir& media, const QString& relativePath, const QByteArray& data) {
    const QString path = media.filePath(relativePath);
    media.mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

int main(int argc, char* argv[]) {
    // Has to be set before QGuiApplication is constructed, because that loads the platform plugin;
    // "offscreen" needs no display, and a value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() != 3) {
        QTextStream(stderr) << "usage: local-portal-assets MEDIA_DIR STAMP_FILE\n";
        return 2;
    }
    const QDir media(args.at(1));
    if (!media.mkpath(QStringLiteral(".")) || !writeImages(media) || !writeDocuments(media)) {
        QTextStream(stderr) << "local-portal-assets: cannot write into " << args.at(1) << '\n';
        return 1;
    }
    QFile stamp(args.at(2));
    return stamp.open(QIODevice::WriteOnly) ? 0 : 1;
}
