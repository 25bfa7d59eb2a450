/*
 * Settles whether Qt Quick draws through OpenGL or its software renderer, in two steps around the
 * creation of the application object. The first step uses the environment and the device folder
 * alone; if these do not decide on software it leaves OpenGL in place, and the second step may
 * read the renderer's name from a real context and still switch. The functions that choose work
 * from their arguments, while the two that apply read the environment and set QQuickWindow's
 * graphics API, through which the second step also sees what the first one did.
 */
#include "app/platform/scene_graph_choice.h"
#include "app/platform/platform_logging.h"

#include <QDir>
#include <QLoggingCategory>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>

namespace qemi {

namespace {

// What the setting asks for; empty for "auto" or nothing.
std::optional<SceneGraph> askedFor(const QString& setting) {
    // Case is ignored, so "Software" counts too; a value that matches neither word ends as nullopt
    // and so behaves like "auto".
    if (setting.compare(QLatin1String("software"), Qt::CaseInsensitive) == 0) {
        return SceneGraph::Software;
    }
    if (setting.compare(QLatin1String("opengl"), Qt::CaseInsensitive) == 0) {
        return SceneGraph::OpenGL;
    }
    return std::nullopt;
}

} // namespace

SceneGraph chooseSceneGraph(const QString& setting, const QByteArray& openGlRenderer) {
    if (const std::optional<SceneGraph> asked = askedFor(setting)) {
        return *asked;
    }
    const QByteArray name = openGlRenderer.toLower();
    // Lower-casing first lets "Software Rasterizer" match. An empty name stands for no usable
    // context and counts as the processor.
    const bool processor = name.isEmpty() || name.contains("llvmpipe") ||
                           name.contains("softpipe") || name.contains("swrast") ||
                           name.contains("software rasterizer");
    return processor ? SceneGraph::Software : SceneGraph::OpenGL;
}

std::optional<SceneGraph> earlySceneGraphChoice(const QString& setting, bool graphicsDevice) {
    if (const std::optional<SceneGraph> asked = askedFor(setting)) {
        return asked;
    }
    if (!graphicsDevice) {
        return SceneGraph::Software;
    }
    return std::nullopt;
}

bool hasGraphicsDevice() {
#ifdef Q_OS_LINUX
    // Device nodes are neither regular files nor folders, so QDir lists them only with the System
    // filter. A missing folder gives an empty list, hence false.
    return !QDir(QStringLiteral("/dev/dri"))
                .entryList({QStringLiteral("renderD*"), QStringLiteral("card*")}, QDir::System)
                .isEmpty();
#else
    return true;
#endif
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
    // Copied while the context is still current, as the string belongs to OpenGL; a null result
    // becomes the empty name.
    QByteArray renderer(name ? name : "");
    context->doneCurrent();
    return renderer;
}

} // namespace

bool applyEarlySceneGraphChoice() {
    // The first variable that is set decides, whatever its value: with QT_QUICK_BACKEND=rhi and
    // QMLSCENE_DEVICE=software the result is false.
    for (const char* name : {"QT_QUICK_BACKEND", "QMLSCENE_DEVICE"}) {
        if (qEnvironmentVariableIsSet(name)) {
            return qEnvironmentVariable(name) == QLatin1String("software");
        }
    }
    const std::optional<SceneGraph> choice =
        earlySceneGraphChoice(qEnvironmentVariable("QEMI_RENDERER"), hasGraphicsDevice());
    if (choice == SceneGraph::Software) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        // The web engine's library makes its shared OpenGL context as the application object is
        // made, whatever the renderer: on X11 that loads the OpenGL driver (for llvmpipe, LLVM:
        // 30 MB and tens of milliseconds). Nothing draws with OpenGL here (the web engine
        // composes in software under this renderer, the players hand over images), so X11's
        // OpenGL stays unloaded and that context is never made.
        if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION")) {
            qputenv("QT_XCB_GL_INTEGRATION", "none");
        }
        qCInfo(lcGraphics) << "Qt Quick draws with its software renderer: no graphics device, or "
                              "QEMI_RENDERER=software";
        return true;
    }
    if (qEnvironmentVariable("QT_QPA_PLATFORM") != QLatin1String("offscreen")) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    }
    return false;
}

QByteArray applySceneGraphChoice() {
    // A backend already decided ends here, before openGlRendererName() would make a context just
    // to ask.
    if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND") ||
        qEnvironmentVariableIsSet("QMLSCENE_DEVICE") ||
        QQuickWindow::graphicsApi() == QSGRendererInterface::Software ||
        QQuickWindow::sceneGraphBackend() == QLatin1String("software")) {
        return {};
    }
    const QString setting = qEnvironmentVariable("QEMI_RENDERER");
    // An explicit setting skips the query. The name then stays empty, which is harmless because
    // chooseSceneGraph looks at the setting first: "opengl" gives OpenGL and returns an empty
    // name.
    const QByteArray renderer = askedFor(setting) ? QByteArray() : openGlRendererName();
    if (chooseSceneGraph(setting, renderer) == SceneGraph::Software) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        qCInfo(lcGraphics).noquote()
            << "Qt Quick draws with its software renderer; OpenGL renderer:"
            << (renderer.isEmpty() ? QByteArray("none") : renderer);
    }
    return renderer;
}

} // namespace qemi
