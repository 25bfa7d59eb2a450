// A bare Qt Quick window with one Rectangle: the baseline of the start-up benchmark (it ends at
// its first frame) and of the idle one (with --stay it stays). By default it starts as Qt Quick
// and the web engine start on their own (OpenGL, the engine's shared context); with --software
// it starts the way the client does on a machine without a graphics device (Qt Quick's software
// renderer, no OpenGL loaded).
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>
#include <cstdio>
#include <cstring>

int main(int argc, char* argv[]) {
    bool software = false;
    for (int i = 1; i < argc; ++i) {
        software = software || std::strcmp(argv[i], "--software") == 0;
    }
    if (software) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    } else {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
        QtWebEngineQuick::initialize();
    }
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\n"
                    "Window { visible: true; width: 1280; height: 800\n"
                    "  Rectangle { anchors.fill: parent; color: '#F2F4F4' } }");
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    if (!window) {
        return 1;
    }
    if (app.arguments().contains(QStringLiteral("--stay"))) {
        return app.exec();
    }
    QObject::connect(
        window, &QQuickWindow::frameSwapped, &app,
        [] {
            std::fputs("first-frame\n", stdout);
            std::fflush(stdout);
            QCoreApplication::exit(0);
        },
        Qt::QueuedConnection);
    return app.exec();
}
