#include "app/common/util/app_settings.h"
#include "app/modules/videos/player/gl_video_surface.h"
#include "app/modules/videos/player/media_headers.h"
#include "app/modules/videos/player/media_opener.h"
#include "app/modules/videos/player/relay/media_relay.h"
#include "app/modules/videos/player/video_controller.h"
#include "app/modules/videos/player/video_player.h"
#include "app/modules/videos/player/video_surface.h"
#include "local_portal.h"
#include "test_environment.h"
#include "test_waits.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <memory>

using namespace qemi;

// Both video surfaces in a window showing real players, under whichever scene graph this run
// uses (CTest runs the suite with the OpenGL one and with QT_QUICK_BACKEND=software): the
// software surface shows the picture, the OpenGL surface shows it where OpenGL draws and nothing
// elsewhere, and neither crashes, nor does a player that goes while its surface still shows it.
class TestVideoSurfaces : public QObject {
    Q_OBJECT

    LocalPortal m_portal;
    QString m_token;
    MediaRelay m_relay;

    struct Stage {
        std::unique_ptr<QQmlEngine> engine;
        std::unique_ptr<QQuickWindow> window;
        VideoSurface* software = nullptr;
        GlVideoSurface* gl = nullptr;
    };

    Stage show() {
        Stage stage;
        stage.engine = std::make_unique<QQmlEngine>();
        stage.engine->addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(stage.engine.get());
        component.setData("import QtQuick\nimport Qemi.Videos\n"
                          "Window { width: 640; height: 200; visible: true; color: \"black\"\n"
                          "VideoSurface { objectName: \"software\"; width: 320; height: 180 }\n"
                          "GlVideoSurface { objectName: \"gl\"; x: 320; width: 320; height: 180 }"
                          "\n}",
                          QUrl(QStringLiteral("qrc:/test/Surfaces.qml")));
        stage.window.reset(qobject_cast<QQuickWindow*>(component.create()));
        if (!stage.window) {
            qWarning() << component.errorString();
            return stage;
        }
        stage.software = stage.window->findChild<VideoSurface*>("software");
        stage.gl = stage.window->findChild<GlVideoSurface*>("gl");
        return stage;
    }
    // A player for a lecture of the local portal; its controller drawn for OpenGL when asked
    // (and when the scene graph draws with OpenGL).
    std::unique_ptr<VideoPlayer> player(bool openGL) {
        qputenv("QEMI_VIDEO_RENDER", openGL ? "opengl" : "");
        auto player = std::make_unique<VideoPlayer>(
            VideoPlayer::Configuration{QStringLiteral("test"), QStringLiteral("error")});
        player->videoController();
        qunsetenv("QEMI_VIDEO_RENDER");
        return player;
    }
    void play(VideoPlayer* player) {
        const QUrl url(m_portal.baseUrl().toString() + "/media/lectures/lecture-360p.mp4");
        auto* opener = new MediaOpener(player, &m_relay, player);
        opener->open(
            url, [token = m_token](const QUrl& hop) { return MediaHeaders::lecture(hop, token); },
            true);
    }
    static bool softwareSceneGraph(QQuickWindow* window) {
        return window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
    }
    // The surfaces show the players' controllers, then the players start: the OpenGL renderer
    // has made its render context (on the window's next frames) before the video output opens.
    void attachAndPlay(Stage& stage, VideoPlayer* first, VideoPlayer* second) {
        stage.software->setController(first->videoController());
        stage.gl->setController(second->videoController());
        if (!softwareSceneGraph(stage.window.get())) {
            QVERIFY(test::waitForFrame(stage.window.get()));
            QVERIFY(test::waitForFrame(stage.window.get()));
        }
        play(first);
        play(second);
    }
    // Whether the middle row of the item shows colour (the test pattern), not black.
    static bool showsPicture(QQuickWindow* window, QQuickItem* item) {
        const QImage shot = window->grabWindow();
        const QPointF c = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        int coloured = 0;
        for (int dx = -150; dx <= 150; dx += 15) {
            const QColor px = shot.pixelColor(c.toPoint() + QPoint(dx, 0));
            coloured += (px.red() + px.green() + px.blue()) > 90 ? 1 : 0;
        }
        return coloured > 5;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_portal.listen());
        AppSettings::instance().setPortalUrl(m_portal.baseUrl().toString());
        m_token = m_portal.issueToken();
    }

    void bothSurfacesShowAPlayer() {
        Stage stage = show();
        QVERIFY(stage.window && stage.software && stage.gl);
        QVERIFY(QTest::qWaitForWindowExposed(stage.window.get()));
        const bool software = softwareSceneGraph(stage.window.get());
        qInfo() << "scene graph:" << (software ? "software" : "OpenGL");

        std::unique_ptr<VideoPlayer> first = player(false);
        std::unique_ptr<VideoPlayer> second = player(true);
        // Under the software scene graph every controller draws in software.
        QCOMPARE(second->videoController()->usesOpenGL(), !software);
        attachAndPlay(stage, first.get(), second.get());
        QTRY_VERIFY_WITH_TIMEOUT(first->videoController()->frameNumber() > 5, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(showsPicture(stage.window.get(), stage.software), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(second->position() > 0.5, 20000);
        if (!software) {
            QTRY_VERIFY_WITH_TIMEOUT(showsPicture(stage.window.get(), stage.gl), 10000);
        } else {
            QVERIFY(!showsPicture(stage.window.get(), stage.gl));
        }
    }

    // The players go first while the surfaces still show them, then the window: nothing hangs
    // or crashes (the render contexts are freed before the core they belong to).
    void playersGoBeforeTheirSurfaces() {
        Stage stage = show();
        QVERIFY(stage.window && stage.software && stage.gl);
        QVERIFY(QTest::qWaitForWindowExposed(stage.window.get()));
        std::unique_ptr<VideoPlayer> first = player(false);
        std::unique_ptr<VideoPlayer> second = player(true);
        attachAndPlay(stage, first.get(), second.get());
        QTRY_VERIFY_WITH_TIMEOUT(second->position() > 0.5, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(first->position() > 0.5, 20000);
        second.reset();
        first.reset();
        QVERIFY(!stage.software->controller());
        QVERIFY(!stage.gl->controller());
        QSignalSpy swapped(stage.window.get(), &QQuickWindow::frameSwapped);
        stage.window->update();
        QVERIFY(swapped.wait(10000));
        stage.window.reset();
        stage.engine.reset();
    }
};

QEMI_TEST_MAIN(TestVideoSurfaces)
#include "test_video_surfaces.moc"
