#include "app/platform/platform_setup.h"
#include "app/platform/scene_graph_choice.h"
#include "app/platform/screen_activity.h"
#include "test_environment.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QSignalSpy>

using namespace qemi;

// What a window nobody looks at costs: which renderer draws it, whether what moves without end
// stops while it cannot be seen, and which web-engine helpers stay.
class TestIdleCost : public QObject {
    Q_OBJECT

    // The animations of a loaded item tree that run without end, by class name.
    // (Repeater delegates have no QObject parent: the walk follows the visual tree.)
    static QList<QObject*> endless(QQuickItem* root) {
        QList<QObject*> found;
        QList<QQuickItem*> items{root};
        for (qsizetype i = 0; i < items.size(); ++i) {
            items += items.at(i)->childItems();
        }
        QSet<QObject*> all;
        for (QQuickItem* item : items) {
            for (QObject* o : item->findChildren<QObject*>()) {
                all.insert(o);
            }
        }
        for (QObject* o : std::as_const(all)) {
            const QByteArray cls = o->metaObject()->className();
            if ((cls.contains("Animation") || cls.contains("Animator")) &&
                o->property("loops").toInt() == -1) {
                found << o;
            }
        }
        return found;
    }
    static bool moving(QObject* animation) {
        return animation->property("running").toBool() && !animation->property("paused").toBool();
    }

private slots:
    void sceneGraph_data() {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QByteArray>("renderer");
        QTest::addColumn<bool>("software");
        QTest::newRow("mesa llvmpipe")
            << "" << QByteArray("llvmpipe (LLVM 15.0.6, 256 bits)") << true;
        QTest::newRow("softpipe") << "auto" << QByteArray("softpipe") << true;
        QTest::newRow("swrast") << "" << QByteArray("Mesa swrast") << true;
        QTest::newRow("windows basic")
            << "" << QByteArray("GDI Generic Software Rasterizer") << true;
        QTest::newRow("no opengl at all") << "" << QByteArray() << true;
        QTest::newRow("intel") << "" << QByteArray("Mesa Intel(R) UHD Graphics 620 (KBL GT2)")
                               << false;
        QTest::newRow("amd") << "auto" << QByteArray("AMD Radeon RX 6600 (radeonsi, navi23)")
                             << false;
        QTest::newRow("forced software on a gpu")
            << "software" << QByteArray("NVIDIA GeForce") << true;
        QTest::newRow("forced opengl on llvmpipe") << "OpenGL" << QByteArray("llvmpipe") << false;
    }
    void sceneGraph() {
        QFETCH(QString, setting);
        QFETCH(QByteArray, renderer);
        QFETCH(bool, software);
        QCOMPARE(chooseSceneGraph(setting, renderer) == SceneGraph::Software, software);
    }

    // Before the application exists, without a driver: only the setting or a machine without any
    // graphics device decide.
    void earlySceneGraph_data() {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("graphicsDevice");
        QTest::addColumn<int>("expected"); // -1 undecided, 0 OpenGL, 1 software
        QTest::newRow("no device") << "" << false << 1;
        QTest::newRow("auto with no device") << "auto" << false << 1;
        QTest::newRow("device: the renderer decides") << "" << true << -1;
        QTest::newRow("software asked") << "Software" << true << 1;
        QTest::newRow("opengl asked without a device") << "opengl" << false << 0;
    }
    void earlySceneGraph() {
        QFETCH(QString, setting);
        QFETCH(bool, graphicsDevice);
        QFETCH(int, expected);
        const std::optional<SceneGraph> choice = earlySceneGraphChoice(setting, graphicsDevice);
        QCOMPARE(choice ? (*choice == SceneGraph::Software ? 1 : 0) : -1, expected);
    }

    void webEngineFlags_data() {
        QTest::addColumn<QByteArray>("flags");
        QTest::addColumn<bool>("sandboxDisabled");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("sandbox on: unchanged")
            << QByteArray("--disable-gpu") << false << QByteArray("--disable-gpu");
        QTest::newRow("sandbox off by setting")
            << QByteArray() << true << QByteArray("--no-zygote");
        QTest::newRow("sandbox off by flag")
            << QByteArray(" --disable-gpu  --no-sandbox ") << false
            << QByteArray("--disable-gpu  --no-sandbox --no-zygote");
        QTest::newRow("already asked") << QByteArray("--no-zygote --no-sandbox") << false
                                       << QByteArray("--no-zygote --no-sandbox");
        QTest::newRow("a flag that only looks alike")
            << QByteArray("--no-sandboxing") << false << QByteArray("--no-sandboxing");
    }
    void webEngineFlags() {
        QFETCH(QByteArray, flags);
        QFETCH(bool, sandboxDisabled);
        QFETCH(QByteArray, expected);
        QCOMPARE(qemi::webEngineFlags(flags, sandboxDisabled), expected);
    }

    // Work that waits for the window's first frame (the scheme's entries, the update check, the
    // window icon, the video library) is not held back for ever by a window that draws none.
    // (Runs before any other test here watches a window that draws.)
    void workAfterTheFirstFrameRunsWithoutOne() {
        QQuickWindow window; // never shown: it draws nothing
        ScreenActivity& activity = ScreenActivity::instance();
        activity.watch(&window);
        bool ran = false;
        activity.afterFirstFrame([&ran] { ran = true; });
        QCoreApplication::processEvents();
        QVERIFY(!ran);
        QTRY_VERIFY_WITH_TIMEOUT(ran, ScreenActivity::kWorkWithoutFirstFrameMs + 10000);
        QVERIFY(!window.isExposed());
        // Work given later runs at once, after the call returns.
        bool later = false;
        activity.afterFirstFrame([&later] { later = true; });
        QVERIFY(!later);
        QTRY_VERIFY(later);
        activity.watch(nullptr);
    }

    // The announcement and a loading indicator stop moving while the window is hidden and go on
    // when it shows again; a window that is not watched counts as shown.
    void endlessAnimationsStopWhileHidden() {
        QQmlApplicationEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        engine.loadData("import QtQuick\nimport Qemi.Widgets\n"
                        "Window { width: 600; height: 120; visible: true\n"
                        "  AnnouncementComponent { width: 600; markup: 'Exams start on Monday' }\n"
                        "  AppLoadingWidget { y: 60 } }");
        QCOMPARE(engine.rootObjects().size(), 1);
        auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QList<QObject*> animations = endless(window->contentItem());
        QCOMPARE(animations.size(), 6); // the marquee and the indicator's five arcs
        for (QObject* a : animations) {
            QVERIFY2(moving(a), a->metaObject()->className());
        }

        ScreenActivity& activity = ScreenActivity::instance();
        activity.watch(window);
        QVERIFY(activity.shown());
        QSignalSpy changed(&activity, &ScreenActivity::shownChanged);
        window->hide();
        QTRY_VERIFY(!activity.shown());
        QCOMPARE(changed.count(), 1);
        for (QObject* a : animations) {
            QVERIFY2(!moving(a), a->metaObject()->className());
        }

        window->show();
        QTRY_VERIFY(activity.shown());
        for (QObject* a : animations) {
            QVERIFY2(moving(a), a->metaObject()->className());
        }
        activity.watch(nullptr);
        QVERIFY(activity.shown());
    }
};

QEMI_TEST_MAIN(TestIdleCost)
#include "test_idle_cost.moc"
