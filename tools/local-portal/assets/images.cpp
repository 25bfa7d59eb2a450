/*
 * Draws the portal's sample pictures with QPainter and saves them as PNG or JPG below the media
 * folder. Each drawing function returns a finished QImage and touches no file; writeImages() pairs
 * the pictures with their paths and passes them to save(). Within a picture the order of calls
 * matters, since later shapes cover earlier ones and the pen, brush and font stay set until
 * changed.
 */
#include "portal_assets.h"

#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor primary(0x25, 0x31, 0x4c);
const QColor accent(0xf4, 0x43, 0x36);

// Makes the folder of the file first, because QImage::save() does not create folders. A failed
// mkpath() shows up as a failed save. The 85 sets the JPG quality; PNG stays lossless whatever the
// number.
bool save(const QImage& image, const QDir& media, const QString& path, const char* format) {
    media.mkpath(QFileInfo(media.filePath(path)).path());
    return image.save(media.filePath(path), format, 85);
}

// Sized in pixels rather than points, so the text takes the same room in the image whatever the
// resolution of the screen.
QFont font(int pixelSize, int weight = QFont::Normal) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixelSize);
    f.setWeight(static_cast<QFont::Weight>(weight));
    return f;
}

// Every measure derives from the height, so both sizes in use look alike. At 720 the title is 80
// pixels high and ends at 396, the subtitle is 36 and starts at 432, and the dot has its centre at
// 590 and a radius of 45.
QImage banner(int width, int height, const QString& title, const QString& subtitle) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, primary);
    gradient.setColorAt(1, QColor(0x3f, 0x51, 0xb5));
    p.fillRect(image.rect(), gradient);
    p.setPen(Qt::white);
    p.setFont(font(height / 9, QFont::Bold));
    p.drawText(QRect(0, 0, width, height * 55 / 100), Qt::AlignHCenter | Qt::AlignBottom, title);
    p.setFont(font(height / 20));
    p.drawText(QRect(0, height * 60 / 100, width, height / 5), Qt::AlignHCenter | Qt::AlignTop,
               subtitle);
    p.setBrush(accent);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPoint(width / 2, height * 82 / 100), height / 16, height / 16);
    return image;
}

QImage avatar(const QString& initials, const QColor& background) {
    // Needs a format with alpha: the corners outside the circle stay transparent. A new QImage
    // holds undefined pixels, hence the fill before painting.
    QImage image(256, 256, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(background);
    p.setPen(Qt::NoPen);
    p.drawEllipse(image.rect());
    p.setPen(Qt::white);
    p.setFont(font(104, QFont::Bold));
    p.drawText(image.rect(), Qt::AlignCenter, initials);
    return image;
}

QImage timetable() {
    QImage image(800, 600, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(font(28, QFont::Bold));
    p.setPen(primary);
    p.drawText(QRect(0, 20, 800, 50), Qt::AlignCenter, QStringLiteral("Week 2 Timetable"));
    // Paired by index with the sessions below, so both lists must keep the same length.
    const QStringList days{"Mon", "Tue", "Wed", "Thu", "Fri"};
    const QStringList sessions{"Lecture", "Lab", "Quiz", "Lecture", "Project"};
    p.setFont(font(22));
    for (int i = 0; i < days.size(); ++i) {
        // Rows are 80 high and start 90 apart, which leaves a gap of 10. The fifth runs from 460
        // to 540, inside the 600 of the image; a seventh would not fit.
        const QRect row(60, 100 + i * 90, 680, 80);
        p.fillRect(row, i % 2 ? QColor(0xee, 0xee, 0xee) : QColor(0xe3, 0xe8, 0xf5));
        p.drawText(row.adjusted(20, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, days[i]);
        p.drawText(row.adjusted(200, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, sessions[i]);
    }
    return image;
}

QImage certificate() {
    QImage image(1600, 1130, QImage::Format_RGB32);
    image.fill(QColor(0xfd, 0xfb, 0xf5));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A pen is centred on the line it draws: the outer frame, 18 wide at an inset of 40, covers
    // about 31 to 49, well clear of the thin one at 80. No brush is set, so the background shows
    // through both.
    p.setPen(QPen(primary, 18));
    p.drawRect(image.rect().adjusted(40, 40, -40, -40));
    p.setPen(QPen(accent, 4));
    p.drawRect(image.rect().adjusted(80, 80, -80, -80));
    p.setPen(primary);
    p.setFont(font(84, QFont::Bold));
    p.drawText(QRect(0, 180, 1600, 120), Qt::AlignCenter, QStringLiteral("Certificate"));
    p.setFont(font(36));
    p.drawText(QRect(0, 320, 1600, 60), Qt::AlignCenter, QStringLiteral("This certifies that"));
    p.setFont(font(72, QFont::Bold));
    p.drawText(QRect(0, 420, 1600, 110), Qt::AlignCenter, QStringLiteral("Ayesha Khan"));
    p.setFont(font(36));
    // The line break in the text gives two centred lines, which is why this box is twice as high
    // as the one for the line of the same font size above.
    p.drawText(QRect(0, 570, 1600, 120), Qt::AlignCenter,
               QStringLiteral("has completed the course\nWeb Development - Batch 12"));
    p.setFont(font(28));
    p.drawText(QRect(0, 860, 1600, 60), Qt::AlignCenter,
               QStringLiteral("QEMI Online Learning  -  Roll No QEMI-24-017"));
    return image;
}

// Paints from back to front: sky, grass, wall, roof, caption. The wall reaches 450 while the grass
// starts at 430, so the house stands in it. The roof overhangs the wall by 30 on either side and
// overlaps its top by 10, leaving no gap.
QImage photo(const QString& caption) {
    QImage image(960, 640, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 640);
    sky.setColorAt(0, QColor(0x87, 0xce, 0xeb));
    sky.setColorAt(1, QColor(0xe0, 0xf4, 0xff));
    p.fillRect(image.rect(), sky);
    p.fillRect(QRect(0, 430, 960, 210), QColor(0x4c, 0xaf, 0x50));
    p.fillRect(QRect(300, 220, 360, 230), QColor(0xb7, 0x79, 0x4b));
    p.setBrush(QColor(0x8d, 0x3b, 0x2b));
    p.setPen(Qt::NoPen);
    QPainterPath roof;
    roof.moveTo(270, 230);
    roof.lineTo(480, 110);
    roof.lineTo(690, 230);
    roof.closeSubpath();
    p.drawPath(roof);
    // The roof was drawn without a pen, and text is drawn with the pen, so one has to be set again
    // for the caption.
    p.setPen(Qt::white);
    p.setFont(font(34, QFont::Bold));
    p.drawText(QRect(0, 560, 960, 60), Qt::AlignCenter, caption);
    return image;
}

} // namespace

// Saves in order and stops at the first failure, leaving the pictures already written. Later ones
// are not even drawn, since each is built only when its turn comes.
bool writeImages(const QDir& media) {
    return save(banner(1280, 720, QStringLiteral("Welcome to QEMI"),
                       QStringLiteral("Web Development - Batch 12")),
                media, QStringLiteral("images/welcome-thumbnail.png"), "PNG") &&
           save(banner(640, 360, QStringLiteral("Lecture"), QStringLiteral("QEMI")), media,
                QStringLiteral("images/lecture-thumbnail.png"), "PNG") &&
           save(avatar(QStringLiteral("AK"), QColor(0x9c, 0x27, 0xb0)), media,
                QStringLiteral("profileimage/student-1207.png"), "PNG") &&
           save(avatar(QStringLiteral("QS"), primary), media,
                QStringLiteral("profileimage/staff-support.png"), "PNG") &&
           save(timetable(), media, QStringLiteral("chat/timetable.png"), "PNG") &&
           save(photo(QStringLiteral("Assignment screenshot")), media,
                QStringLiteral("chat/screenshot.jpg"), "JPG") &&
           save(photo(QStringLiteral("QEMI Campus")), media,
                QStringLiteral("files/campus-photo.jpg"), "JPG") &&
           save(certificate(), media, QStringLiteral("certificates/certificate-1207.png"), "PNG");
}
