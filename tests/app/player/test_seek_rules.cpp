#include "app/modules/videos/player/media_headers.h"
#include "app/modules/videos/player/seek_rules.h"
#include "app/modules/videos/player/video_surface.h"
#include "test_environment.h"

using namespace qemi;

// The 10-second buttons' arithmetic, where a picture goes in its box, and where the media
// requests may carry the session token.
class TestSeekRules : public QObject {
    Q_OBJECT

private slots:
    void rewind_data() {
        QTest::addColumn<double>("position");
        QTest::addColumn<double>("target");
        QTest::newRow("00:07 goes to the start") << 7.0 << 0.0;
        QTest::newRow("exactly 00:10 goes to the start") << 10.0 << 0.0;
        QTest::newRow("00:10.9 is 10 whole seconds") << 10.9 << 0.0;
        QTest::newRow("00:11 goes to 00:01") << 11.0 << 1.0;
        QTest::newRow("00:11.5 keeps the fraction") << 11.5 << 1.5;
        QTest::newRow("at the start stays there") << 0.0 << 0.0;
        QTest::newRow("01:40") << 100.0 << 90.0;
    }
    void rewind() {
        QFETCH(double, position);
        QFETCH(double, target);
        QCOMPARE(SeekRules::rewindTarget(position), target);
    }

    void forward_data() {
        QTest::addColumn<double>("position");
        QTest::addColumn<double>("target");
        QTest::newRow("from the start") << 0.0 << 10.0;
        QTest::newRow("keeps the fraction") << 11.5 << 21.5;
        QTest::newRow("past any end: the player stops there") << 3600.0 << 3610.0;
    }
    void forward() {
        QFETCH(double, position);
        QFETCH(double, target);
        QCOMPARE(SeekRules::forwardTarget(position), target);
    }

    void placement_data() {
        QTest::addColumn<QSizeF>("video");
        QTest::addColumn<QSizeF>("box");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QRectF>("expected");
        QTest::newRow("fit width, taller than the box: cropped above and below")
            << QSizeF(1280, 720) << QSizeF(1000, 550) << int(VideoSurface::FitWidth)
            << QRectF(0, -6.25, 1000, 562.5);
        QTest::newRow("fit width, wider box: bars above and below")
            << QSizeF(1280, 720) << QSizeF(1280, 800) << int(VideoSurface::FitWidth)
            << QRectF(0, 40, 1280, 720);
        QTest::newRow("cover a wide box: cropped above and below")
            << QSizeF(640, 360) << QSizeF(1000, 500) << int(VideoSurface::Cover)
            << QRectF(0, -31.25, 1000, 562.5);
        QTest::newRow("cover a narrow box: cropped left and right")
            << QSizeF(640, 360) << QSizeF(400, 500) << int(VideoSurface::Cover)
            << QRectF(-244.4444444444, 0, 888.8888888889, 500);
        QTest::newRow("no picture yet: the whole box")
            << QSizeF() << QSizeF(400, 300) << int(VideoSurface::Cover) << QRectF(0, 0, 400, 300);
    }
    void placement() {
        QFETCH(QSizeF, video);
        QFETCH(QSizeF, box);
        QFETCH(int, mode);
        QFETCH(QRectF, expected);
        const QRectF r =
            VideoSurface::placement(video, box, static_cast<VideoSurface::FillMode>(mode));
        QVERIFY2(
            qAbs(r.x() - expected.x()) < 1e-6 && qAbs(r.y() - expected.y()) < 1e-6 &&
                qAbs(r.width() - expected.width()) < 1e-6 &&
                qAbs(r.height() - expected.height()) < 1e-6,
            qPrintable(
                QString("got %1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())));
    }

    void tokenOnlyOverSafeTransport_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("withToken");
        QTest::newRow("https") << "https://media.example/v.mp4" << true;
        QTest::newRow("http to 127.0.0.1") << "http://127.0.0.1:8080/v.mp4" << true;
        QTest::newRow("http to localhost") << "http://localhost/v.mp4" << true;
        QTest::newRow("http to ::1") << "http://[::1]:9000/v.mp4" << true;
        QTest::newRow("plain http elsewhere") << "http://media.example/v.mp4" << false;
        QTest::newRow("http to a name that starts like loopback")
            << "http://127.0.0.1.example/v.mp4" << false;
    }
    void tokenOnlyOverSafeTransport() {
        QFETCH(QString, address);
        QFETCH(bool, withToken);
        if (!withToken) {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("without the session token"));
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("without the session token"));
        }
        const QUrl url(address);
        const VideoPlayer::Headers welcome = MediaHeaders::welcome(url, "T0K");
        const VideoPlayer::Headers lecture = MediaHeaders::lecture(url, "T0K");
        QList<QByteArray> names;
        for (const auto& h : lecture) {
            names << h.first;
        }
        if (withToken) {
            QCOMPARE(welcome, (VideoPlayer::Headers{{"authorization", "Bearer T0K"}}));
            QCOMPARE(names, (QList<QByteArray>{"authorization", "hash", "noune"}));
        } else {
            QVERIFY(welcome.isEmpty());
            QCOMPARE(names, (QList<QByteArray>{"hash", "noune"}));
        }
        // A fresh nonce on every call.
        QVERIFY(MediaHeaders::lecture(QUrl("https://a.example/v"), "T").last() !=
                MediaHeaders::lecture(QUrl("https://a.example/v"), "T").last());
    }
};

QEMI_TEST_MAIN(TestSeekRules)
#include "test_seek_rules.moc"
