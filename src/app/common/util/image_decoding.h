#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace qemi {

// Decodes pictures without loading every image-format plugin. Asked for a picture of unknown
// format, Qt's reader loads all of its format plugins (and their libraries) to let each guess,
// even when the picture is a PNG it reads itself; here a picture whose first bytes name its
// format is read by that format's reader alone.

// "png", "jpeg", "gif", "webp" or "bmp" from the first bytes of data; empty for anything else.
QByteArray imageFormatOf(const QByteArray& data);

// The picture in data, as QImage::loadFromData() would read it (null when it cannot be read).
QImage decodeImage(const QByteArray& data);

// A PNG file (a resource or a file) read by Qt's own PNG reader; null when it is not a PNG.
QImage readPng(const QString& path);

} // namespace qemi
