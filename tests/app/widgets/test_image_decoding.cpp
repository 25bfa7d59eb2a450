#include "app/common/util/image_decoding.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTest>

using namespace qemi;

namespace {

// The image-format plugins this process has loaded (Linux: read from its memory map).
QStringList loadedFormatPlugins() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) {
        return {};
    }
    QStringList plugins;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const qsizetype at = line.indexOf("/imageformats/");
        if (at >= 0 && !plugins.contains(QString::fromUtf8(line.mid(at)))) {
            plugins.append(QString::fromUtf8(line.mid(at)));
        }
    }
    return plugins;
}

QByteArray encoded(const char* format) {
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(QColor(240, 240, 240));
    QPainter painter(&image);
    painter.fillRect(QRect(2, 2, 12, 8), QColor(200, 30, 40));
    painter.end();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return buffer.data();
}

} // namespace

// Pictures from the portal and from the program's resources decode as Qt's reader decodes them,
// and a PNG does so without loading any image-format plugin.
class TestImageDecoding : public QObject {
    Q_OBJECT

private slots:
    // First, before anything else in this process has read or written a picture.
    void pngLoadsNoFormatPlugin() {
        if (!QFile::exists(QStringLiteral("/proc/self/maps"))) {
            QSKIP("the loaded libraries cannot be listed here");
        }
        QFile icon(QStringLiteral(":/assets/images/qemi_icon.png"));
        QVERIFY(icon.open(QIODevice::ReadOnly));
        const QImage decoded = decodeImage(icon.readAll());
        const QImage read = readPng(icon.fileName());
        QVERIFY(!decoded.isNull());
        QCOMPARE(read, decoded);
        QCOMPARE(loadedFormatPlugins(), QStringList());
        // What Qt's own guess would have loaded, so the check above means something.
        QImage guessed;
        QVERIFY(guessed.loadFromData(encoded("png")));
        QVERIFY(!loadedFormatPlugins().isEmpty());
    }

    void decodesAsQtDoes_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("readable");
        QTest::newRow("png") << encoded("png") << true;
        QTest::newRow("jpeg") << encoded("jpeg") << true;
        QTest::newRow("bmp") << encoded("bmp") << true;
        QTest::newRow("webp") << encoded("webp") << true;
        QTest::newRow("svg, named by no signature")
            << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"4\">"
                          "<rect width=\"8\" height=\"4\" fill=\"#c81e28\"/></svg>")
            << true;
        QTest::newRow("png signature, then nothing") << encoded("png").left(40) << false;
        QTest::newRow("jpeg signature over a png")
            << QByteArray("\xff\xd8\xff") + encoded("png") << false;
        QTest::newRow("an error page")
            << QByteArray("<html><body>Not Found</body></html>") << false;
        QTest::newRow("nothing") << QByteArray() << false;
    }
    void decodesAsQtDoes() {
        QFETCH(QByteArray, data);
        QFETCH(bool, readable);
        QVERIFY(!data.isEmpty() || !readable);
        const QImage decoded = decodeImage(data);
        QCOMPARE(!decoded.isNull(), readable);
        QCOMPARE(decoded, QImage::fromData(data));
    }
};

QTEST_MAIN(TestImageDecoding)
#include "test_image_decoding.moc"
