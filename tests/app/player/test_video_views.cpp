#include "home_window.h"
#include "playback_fixture.h"
#include "test_waits.h"
#include "window_test.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>

using namespace qemi;
using namespace qemi::test;

// The video screen in the whole window with a lecture playing: the picture, the watermark and
// the controls, the speed menu, the full-screen dialog, the 10-second buttons; and the welcome
// block of the home page.
class TestVideoViews : public QObject, protected WindowTest {
    Q_OBJECT

    QPoint centreOf(QQuickItem* item) const {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    // Moves the pointer over the video so that the controls show.
    void hover(QQuickItem* block) {
        const QPoint c = centreOf(block);
        QTest::mouseMove(m_window, c + QPoint(-20, -20));
        QTest::mouseMove(m_window, c);
    }
    // The block of the video screen (not the one in the dialog).
    QQuickItem* screenBlock() const { return one("courseVideoBlock"); }
    QQuickItem* inside(QQuickItem* root, const QString& name) const {
        if (root->objectName() == name && root->isVisible()) {
            return root;
        }
        for (QQuickItem* child : root->childItems()) {
            if (QQuickItem* found = inside(child, name)) {
                return found;
            }
        }
        return nullptr;
    }
    void saveShot(const QString& name) { m_shell.saveShot(name); }
    // Whether the picture drawn in the item's middle has colour (the test pattern), not black.
    bool showsPicture(QQuickItem* item) {
        const QImage shot = m_window->grabWindow();
        const QPoint c = centreOf(item);
        int coloured = 0;
        for (int dx = -200; dx <= 200; dx += 20) {
            const QColor px = shot.pixelColor(c + QPoint(dx, -100));
            coloured += (px.red() + px.green() + px.blue()) > 90 ? 1 : 0;
        }
        return coloured > 5;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_portal.listen());
        QVERIFY(openWindow());
    }
    void cleanupTestCase() { m_shell.app.reset(); }

    // The welcome block: the thumbnail over the paused welcome video until it first plays.
    void welcomeBlock() {
        QTRY_VERIFY(one("welcomeVideoBlock"));
        QQuickItem* block = one("welcomeVideoBlock");
        QCOMPARE(block->height(), 500.0);
        QTRY_VERIFY_WITH_TIMEOUT(m_home->playback()->welcomePlayer()->isLoaded(), 20000);
        QQuickItem* thumbnail = one("welcomeThumbnail");
        QVERIFY(thumbnail);
        QCOMPARE(thumbnail->height(), 500.0 - 80.0);
        QVERIFY(!inside(block, "watermark"));
        hover(block);
        QTRY_VERIFY(inside(block, "videoControlBar"));
        // Its own full-screen and settings buttons are in the bar.
        QVERIFY(inside(block, "videoFullScreen"));
        QVERIFY(inside(block, "videoSettings"));
        if (test::screenshotsWanted()) { // the picture shows the thumbnail faded in
            QTRY_COMPARE(one("welcomeThumbnailImage")->opacity(), 1.0);
        }
        hover(block);
        saveShot("welcome-block-1280x800");
        click(inside(block, "videoPlayPause"));
        QTRY_VERIFY_WITH_TIMEOUT(m_home->playback()->welcomePlayer()->playing(), 10000);
        QTRY_VERIFY(!one("welcomeThumbnail"));
        QTRY_VERIFY_WITH_TIMEOUT(showsPicture(block), 10000);
        QVERIFY(test::resizeWindow(m_window, 500, 800));
        hover(one("welcomeVideoBlock"));
        saveShot("welcome-block-500x800");
        QVERIFY(test::resizeWindow(m_window, 1280, 800));
        m_home->playback()->welcomePlayer()->pause();
    }

    // The video screen plays the lecture under the watermark; the controls come with the
    // pointer.
    void lecturePlaysUnderTheWatermark() {
        m_home->updateSidebarMenu(2, m_home->sidebarMenu().at(2).toMap());
        m_home->catalogue()->setCurrentVideo(
            lecture(m_portal, PortalSeed::videoWelcomeLecture, lecture720p));
        QTRY_VERIFY_WITH_TIMEOUT(m_home->playback()->coursePlayer()->playing(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(screenBlock(), 10000);
        QQuickItem* block = screenBlock();
        QCOMPARE(block->property("showWatermark").toBool(), true);
        QVERIFY(inside(block, "watermark"));
        const quint64 before = m_home->playback()->courseVideoController()->frameNumber();
        QTRY_VERIFY_WITH_TIMEOUT(
            m_home->playback()->courseVideoController()->frameNumber() > before + 5, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(showsPicture(block), 10000);
        hover(block);
        QTRY_VERIFY(inside(block, "videoControlBar"));
        QVERIFY(!inside(block, "videoCloseButton"));
        saveShot("video-screen-1280x800");
        QVERIFY(test::resizeWindow(m_window, 500, 800));
        hover(screenBlock());
        QTRY_VERIFY(inside(screenBlock(), "videoControlBar"));
        saveShot("video-screen-500x800");
        QVERIFY(test::resizeWindow(m_window, 1280, 800));
    }

    void speedMenu_data() {
        QTest::addColumn<int>("entry");
        QTest::addColumn<double>("rate");
        QTest::newRow("1.25x") << 0 << 1.25;
        QTest::newRow("1.5x") << 1 << 1.5;
        QTest::newRow("2x") << 2 << 2.0;
        QTest::newRow("Normal") << 3 << 1.0;
    }
    void speedMenu() {
        QFETCH(int, entry);
        QFETCH(double, rate);
        QQuickItem* block = screenBlock();
        QVERIFY(block);
        hover(block);
        QTRY_VERIFY(inside(block, "videoSettings"));
        click(inside(block, "videoSettings"));
        QTRY_COMPARE(shown("videoSpeedEntry").size(), 4);
        if (entry == 1) {
            saveShot("speed-menu-1280x800");
            QVERIFY(test::resizeWindow(m_window, 500, 800));
            saveShot("speed-menu-500x800");
            QVERIFY(test::resizeWindow(m_window, 1280, 800));
        }
        click(shown("videoSpeedEntry").at(entry));
        QTRY_VERIFY(shown("videoSpeedEntry").isEmpty());
        QTRY_COMPARE(m_home->playback()->coursePlayer()->rate(), rate);
    }

    // However the dialog closes, the full-screen flag returns to false.
    void fullScreenDialog_data() {
        QTest::addColumn<QString>("closeBy");
        QTest::newRow("close button") << "videoCloseButton";
        QTest::newRow("full-screen button") << "videoFullScreen";
        QTest::newRow("Escape") << "escape";
    }
    void fullScreenDialog() {
        QFETCH(QString, closeBy);
        QQuickItem* block = screenBlock();
        QVERIFY(block);
        hover(block);
        QTRY_VERIFY(inside(block, "videoFullScreen"));
        click(inside(block, "videoFullScreen"));
        QVERIFY(m_home->playback()->isFullScreen());
        QTRY_VERIFY(one("fullScreenVideoBlock"));
        QQuickItem* dialogBlock = one("fullScreenVideoBlock");
        QVERIFY(dialogBlock->property("withCloseButton").toBool());
        QTRY_COMPARE(dialogBlock->width(), 1280.0);
        QVERIFY(inside(dialogBlock, "watermark"));
        QVERIFY(inside(dialogBlock, "videoCloseButton"));
        hover(dialogBlock);
        QTRY_VERIFY(inside(dialogBlock, "videoControlBar"));
        if (closeBy == "videoCloseButton") {
            QTRY_VERIFY_WITH_TIMEOUT(showsPicture(dialogBlock), 10000);
            saveShot("full-screen-dialog-1280x800");
            QVERIFY(test::resizeWindow(m_window, 500, 800));
            hover(dialogBlock);
            saveShot("full-screen-dialog-500x800");
            QVERIFY(test::resizeWindow(m_window, 1280, 800));
        }
        if (closeBy == "escape") {
            QTest::keyClick(m_window, Qt::Key_Escape);
        } else {
            click(inside(dialogBlock, closeBy));
        }
        QTRY_VERIFY(!one("fullScreenVideoBlock"));
        QVERIFY(!m_home->playback()->isFullScreen());
    }

    // Rewind from past 00:10 lands ten seconds back; the player's own full screen (double
    // click) turns the seek bar red and Escape leaves it.
    void rewindAndOwnFullScreen() {
        VideoPlayer* player = m_home->playback()->coursePlayer();
        player->seek(25);
        QTRY_VERIFY_WITH_TIMEOUT(player->position() >= 25, 10000);
        QQuickItem* block = screenBlock();
        QVERIFY(block);
        hover(block);
        QTRY_VERIFY(inside(block, "videoRewind"));
        click(inside(block, "videoRewind"));
        QTRY_VERIFY_WITH_TIMEOUT(player->position() < 20, 10000);
        QVERIFY(player->position() >= 14);

        QTest::mouseDClick(m_window, Qt::LeftButton, {}, centreOf(block));
        QTRY_VERIFY(one("ownFullScreenStage"));
        QQuickItem* own = one("ownFullScreenStage");
        hover(own);
        QTRY_VERIFY(inside(own, "videoSeekPlayed"));
        QCOMPARE(inside(own, "videoSeekPlayed")->property("color").value<QColor>(),
                 QColor("#f44336"));
        // The course player's own full-screen bar: no settings, no full-screen button.
        QVERIFY(!inside(own, "videoSettings"));
        QVERIFY(!inside(own, "videoFullScreen"));
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(!one("ownFullScreenStage"));
    }
};

QEMI_TEST_MAIN(TestVideoViews)
#include "test_video_views.moc"
