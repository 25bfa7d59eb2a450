/*
 * Checks calculations the player relies on without opening any media: the targets of the jump
 * buttons, the rectangle a picture fills, the clamping of positions and the headers for a media
 * address. Qt Test calls each "_data" slot first to build a table, then runs the slot of the same
 * name once per row. Most checks pass plain values straight to the function under test. The
 * exceptions are a VideoPlayer built anew for each clamping row, and the portal address, which
 * goes into the shared AppSettings before any headers are asked for.
 */
#include "app/common/util/app_settings.h"
#include "app/modules/videos/player/media_headers.h"
#include "app/modules/videos/player/seek_rules.h"
#include "app/modules/videos/player/video_player.h"
#include "app/modules/videos/player/video_surface.h"
#include "test_environment.h"

#include <limits>

using namespace qemi;

// The 10-second buttons' arithmetic and its bounds, where a picture goes in its box, and where
// the media requests may carry the session token.
class TestSeekRules : public QObject {
    Q_OBJECT

private slots:
    void rewind_data() {
        QTest::addColumn<double>("position");
        QTest::addColumn<double>("target");
        QTest::newRow("00:07 goes to the start") << 7.0 << 0.0;
        QTest::newRow("exactly 00:10 goes to the start") << 10.0 << 0.0;
        // The choice to go to the start is made on whole seconds: 10.9 counts as 10, so the target
        // is 0 and not 0.9.
        QTest::newRow("00:10.9 is 10 whole seconds") << 10.9 << 0.0;
        QTest::newRow("00:11 goes to 00:01") << 11.0 << 1.0;
        // Past ten whole seconds the exact position is used: 11.5 - 10 = 1.5, where starting from
        // the whole seconds would give 1.0.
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
        // forwardTarget() is given no duration, so it cannot stop at the end of a video: 3600 + 10
        // stays 3610.
        QTest::newRow("past any end: the player stops there") << 3600.0 << 3610.0;
    }
    void forward() {
        QFETCH(double, position);
        QFETCH(double, target);
        QCOMPARE(SeekRules::forwardTarget(position), target);
    }

    // Expected rectangles are relative to the top left corner of the box, so a negative x or y is
    // the amount cut off on that side. The mode travels as an int and is cast back in placement().
    void placement_data() {
        QTest::addColumn<QSizeF>("video");
        QTest::addColumn<QSizeF>("box");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QRectF>("expected");
        // The scale is 1000 / 1280 = 0.78125, so the height is 720 * 0.78125 = 562.5; the 12.5 too
        // many are split evenly, giving y = -6.25.
        QTest::newRow("fit width, taller than the box: cropped above and below")
            << QSizeF(1280, 720) << QSizeF(1000, 550) << int(VideoSurface::FitWidth)
            << QRectF(0, -6.25, 1000, 562.5);
        QTest::newRow("fit width, wider box: bars above and below")
            << QSizeF(1280, 720) << QSizeF(1280, 800) << int(VideoSurface::FitWidth)
            << QRectF(0, 40, 1280, 720);
        // Cover takes the larger of the two scales, here 1000 / 640 = 1.5625 against 500 / 360 =
        // 1.389, and centres the result: (500 - 562.5) / 2 = -31.25.
        QTest::newRow("cover a wide box: cropped above and below")
            << QSizeF(640, 360) << QSizeF(1000, 500) << int(VideoSurface::Cover)
            << QRectF(0, -31.25, 1000, 562.5);
        // Now the height decides: 500 / 360 = 1.389 makes the width 888.89, and x = (400 - 888.89)
        // / 2 = -244.44.
        QTest::newRow("cover a narrow box: cropped left and right")
            << QSizeF(640, 360) << QSizeF(400, 500) << int(VideoSurface::Cover)
            << QRectF(-244.4444444444, 0, 888.8888888889, 500);
        // A default QSizeF is invalid (-1 by -1), so no scale can be taken from it.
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
        // The expected values of the narrow row are rounded to ten decimals, hence a tolerance
        // instead of an exact match.
        QVERIFY2(
            qAbs(r.x() - expected.x()) < 1e-6 && qAbs(r.y() - expected.y()) < 1e-6 &&
                qAbs(r.width() - expected.width()) < 1e-6 &&
                qAbs(r.height() - expected.height()) < 1e-6,
            qPrintable(
                QString("got %1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())));
    }

    // A position the player or a saved record gives may be infinite, huge, negative or NaN:
    // it is clamped before any arithmetic or conversion to whole seconds.
    void positionsAreClamped_data() {
        QTest::addColumn<double>("position");
        QTest::addColumn<double>("clamped");
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("an ordinary position") << 12.5 << 12.5;
        QTest::newRow("infinite") << inf << SeekRules::maxSeconds;
        QTest::newRow("huge") << 1e300 << SeekRules::maxSeconds;
        QTest::newRow("minus infinite") << -inf << 0.0;
        QTest::newRow("negative") << -3.0 << 0.0;
        // NaN compares false with every number, so range checks alone may let it through; it has
        // to end up as 0.
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0.0;
    }
    void positionsAreClamped() {
        QFETCH(double, position);
        QFETCH(double, clamped);
        QCOMPARE(SeekRules::clampSeconds(position), clamped);
        // 12.5 becomes 12. Converting an infinite or huge double to int is undefined in C++, so
        // the clamp must come before the conversion.
        QCOMPARE(SeekRules::wholeSeconds(position), static_cast<int>(clamped));
        // The upper limit holds after the ten seconds are added too: an infinite position must not
        // give maxSeconds + 10.
        QVERIFY(SeekRules::forwardTarget(position) <= SeekRules::maxSeconds);
        QVERIFY(SeekRules::rewindTarget(position) >= 0.0);

        // What the player reports is the clamped position.
        VideoPlayer player({QStringLiteral("test"), QStringLiteral("error")});
        player.applyPosition(position);
        QCOMPARE(player.position(), clamped);
    }

    // The token goes only to the portal's own origin (scheme, host and port) over a safe
    // transport; the signed nonce goes everywhere.
    void tokenOnlyToThePortal_data() {
        QTest::addColumn<QString>("portal");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("withToken");
        const QString https = "https://portal.example";
        const QString local = "http://127.0.0.1:8080";
        QTest::newRow("the portal") << https << "https://portal.example/v.mp4" << true;
        // 443 is the default port of https, so writing it out still names the same origin.
        QTest::newRow("the portal, port given") << https << "https://portal.example:443/v" << true;
        QTest::newRow("another host") << https << "https://media.example/v.mp4" << false;
        QTest::newRow("another port") << https << "https://portal.example:8443/v" << false;
        QTest::newRow("down to http") << https << "http://portal.example/v.mp4" << false;
        QTest::newRow("a local portal") << local << "http://127.0.0.1:8080/v.mp4" << true;
        QTest::newRow("another local port") << local << "http://127.0.0.1:9000/v.mp4" << false;
        // Hosts are compared by name, not by the machine they lead to.
        QTest::newRow("localhost is another host") << local << "http://localhost:8080/v" << false;
        // The origin matches here, yet the token is held back: plain http is accepted for the
        // loopback address above but not for a remote host.
        QTest::newRow("a remote portal over plain http") << "http://portal.example"
                                                         << "http://portal.example/v.mp4" << false;
        QTest::newRow("a host that starts like the portal")
            << https << "https://portal.example.evil/v.mp4" << false;
    }
    void tokenOnlyToThePortal() {
        QFETCH(QString, portal);
        QFETCH(QString, address);
        QFETCH(bool, withToken);
        // The header functions are not handed the portal, so this must be set before they are
        // called.
        AppSettings::instance().setPortalUrl(portal);
        const QUrl url(address);
        const GuardedGet::Headers welcome = MediaHeaders::welcome(url, "T0K");
        const GuardedGet::Headers lecture = MediaHeaders::lecture(url, "T0K");
        // Names are compared without their values, because the last header, "noune", changes from
        // call to call. The order of the list counts as well.
        QList<QByteArray> names;
        for (const auto& h : lecture) {
            names << h.first;
        }
        if (withToken) {
            // The extra parentheses keep the commas inside the braces from being read as
            // separators of macro arguments.
            QCOMPARE(welcome, (GuardedGet::Headers{{"authorization", "Bearer T0K"}}));
            QCOMPARE(names, (QList<QByteArray>{"authorization", "hash", "noune"}));
        } else {
            QVERIFY(welcome.isEmpty());
            QCOMPARE(names, (QList<QByteArray>{"hash", "noune"}));
        }
        // A fresh nonce on every call.
        QVERIFY(MediaHeaders::lecture(url, "T").last() != MediaHeaders::lecture(url, "T").last());
    }
};

// The .moc file is included below because a class with Q_OBJECT is defined in this .cpp file.
QEMI_TEST_MAIN(TestSeekRules)
#include "test_seek_rules.moc"
