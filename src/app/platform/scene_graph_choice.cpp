#include "app/platform/scene_graph_choice.h"

#include <QLoggingCategory>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>

namespace qemi {

Q_LOGGING_CATEGORY(lcGraphics, "qemi.graphics")

SceneGraph chooseSceneGraph(const QString& setting, const QByteArray& openGlRenderer) {
    if (setting.compare(QLatin1String("software"), Qt::CaseInsensitive) == 0) {
        return SceneGraph::Software;
    }
    if (setting.compare(QLatin1String("opengl"), Qt::CaseInsensitive) == 0) {
        return SceneGraph::OpenGL;
    }
    const QByteArray name = openGlRenderer.toLower();
    const bool processor = name.isEmpty() || name.contains("llvmpipe") ||
                           name.contains("softpipe") || name.contains("swrast") ||
                           name.contains("software rasterizer");
    return processor ? SceneGraph::Software : SceneGraph::OpenGL;
}

namespace {

QByteArray openGlRendererName() {
    QOpenGLContext* shared = QOpenGLContext::globalShareContext();
    QOpenGLContext own;
    QOpenGLContext* context = shared;
    if (!context) {
        if (!own.create()) {
            return {};
        }
        context = &own;
    }
    QOffscreenSurface surface;
    surface.setFormat(context->format());
    surface.create();
    if (!surface.isValid() || !context->makeCurrent(&surface)) {
        return {};
    }
    const auto* name =
        reinterpret_cast<const char*>(context->functions()->glGetString(GL_RENDERER));
    QByteArray renderer(name ? name : "");
    context->doneCurrent();
    return renderer;
}

} // namespace

QByteArray applySceneGraphChoice() {
    if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND") ||
        qEnvironmentVariableIsSet("QMLSCENE_DEVICE") ||
        QQuickWindow::graphicsApi() == QSGRendererInterface::Software) {
        return {};
    }
    const QString setting = qEnvironmentVariable("QEMI_RENDERER");
    const bool asked = setting.compare(QLatin1String("software"), Qt::CaseInsensitive) == 0 ||
                       setting.compare(QLatin1String("opengl"), Qt::CaseInsensitive) == 0;
    const QByteArray renderer = asked ? QByteArray() : openGlRendererName();
    if (chooseSceneGraph(setting, renderer) == SceneGraph::Software) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        qCInfo(lcGraphics).noquote()
            << "Qt Quick draws with its software renderer; OpenGL renderer:"
            << (renderer.isEmpty() ? QByteArray("none") : renderer);
    }
    return renderer;
}

} // namespace qemi
