/*
 * Tells a picture's format by its first bytes so that one reader is enough. decodeImage() falls
 * back to Qt's own detection when the bytes are unknown or the chosen reader fails, so a wrong
 * guess costs time, not the picture.
 */
#include "app/common/util/image_decoding.h"

#include <QBuffer>
#include <QImageReader>

namespace qemi {

QByteArray imageFormatOf(const QByteArray& data) {
    if (data.startsWith("\x89PNG\r\n\x1a\n")) {
        return QByteArrayLiteral("png");
    }
    if (data.startsWith("\xff\xd8\xff")) {
        return QByteArrayLiteral("jpeg");
    }
    if (data.startsWith("GIF87a") || data.startsWith("GIF89a")) {
        return QByteArrayLiteral("gif");
    }
    // RIFF also holds other kinds of data, such as WAV sound, so bytes 8 to 11, after the
    // four-byte size, decide.
    if (data.size() >= 12 && data.startsWith("RIFF") && data.mid(8, 4) == "WEBP") {
        return QByteArrayLiteral("webp");
    }
    if (data.startsWith("BM")) {
        return QByteArrayLiteral("bmp");
    }
    return {};
}

QImage decodeImage(const QByteArray& data) {
    const QByteArray format = imageFormatOf(data);
    if (!format.isEmpty()) {
        QBuffer buffer;
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, format);
        // Otherwise a failed match would make this reader try the other formats too.
        reader.setAutoDetectImageFormat(false);
        QImage image = reader.read();
        if (!image.isNull()) {
            return image;
        }
        // The first bytes looked like one format but the rest is not: every reader may try.
    }
    QImage image;
    image.loadFromData(data);
    return image;
}

QImage readPng(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace qemi
