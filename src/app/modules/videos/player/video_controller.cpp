#include "app/modules/videos/player/video_controller.h"

#include "app/modules/videos/player/video_player.h"

#include "app/common/util/media_library.h"
#include "app/modules/videos/player/videos_logging.h"
#include <QMetaObject>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <mpv/client.h>
#include <mpv/render.h>

namespace qemi {
namespace {

// Without a surface the player still needs its frames taken, or its playback would stall on
// the video output; they are drawn this small.
constexpr QSize idleSize(16, 16);

// Whether Qt Quick draws with its software renderer: asked for by the environment
// (QT_QUICK_BACKEND, or its older name QMLSCENE_DEVICE) or by the program.
bool softwareSceneGraph() {
    const auto software = [](const QString& name) {
        return name == QLatin1String("software") || name == QLatin1String("softwarecontext");
    };
    return software(QQuickWindow::sceneGraphBackend()) ||
           software(qEnvironmentVariable("QT_QUICK_BACKEND")) ||
           software(qEnvironmentVariable("QMLSCENE_DEVICE")) ||
           QQuickWindow::graphicsApi() == QSGRendererInterface::Software;
}

} // namespace

VideoController::VideoController(VideoPlayer* player) : QObject(player), m_player(player) {
    // Two ways to draw the picture: libmpv's software renderer here (the default; the only one
    // without OpenGL, and the cheaper where OpenGL is itself software), or its OpenGL renderer
    // in GlVideoSurface on the scene graph's render thread.
    // OpenGL only where the scene graph itself draws with OpenGL: never offscreen, nor under Qt
    // Quick's software renderer (QT_QUICK_BACKEND=software, for broken graphics drivers).
    if (qgetenv("QEMI_VIDEO_RENDER") == "opengl" && qgetenv("QT_QPA_PLATFORM") != "offscreen" &&
        !softwareSceneGraph()) {
        m_usesOpenGL = true;
        return;
    }
    int advanced = 0;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW)},
        {MPV_RENDER_PARAM_ADVANCED_CONTROL, &advanced},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    const int error = mpvApi().render_context_create(&m_render, player->handle(), params);
    if (error < 0) {
        qCCritical(lcPlayer) << "libmpv's software renderer is not available:"
                             << mpvApi().error_string(error);
        m_render = nullptr;
        return;
    }
    mpvApi().render_context_set_update_callback(
        m_render,
        [](void* self) {
            auto* controller = static_cast<VideoController*>(self);
            if (!controller->m_updateQueued.exchange(true)) {
                QMetaObject::invokeMethod(controller, "onUpdate", Qt::QueuedConnection);
            }
        },
        this);
}

VideoController::~VideoController() {
    if (m_render) {
        mpvApi().render_context_set_update_callback(m_render, nullptr, nullptr);
        mpvApi().render_context_free(m_render);
    }
}

void VideoController::requestSize(const void* surface, QSize size) {
    if (size.isEmpty()) {
        m_requests.remove(surface);
    } else {
        m_requests.insert(surface, size);
    }
}

QSize VideoController::targetSize() const {
    QSize best;
    for (const QSize& s : m_requests) {
        if (s.width() * s.height() > best.width() * best.height()) {
            best = s;
        }
    }
    return best.isEmpty() ? idleSize : best;
}

void VideoController::onUpdate() {
    m_updateQueued = false;
    if (m_render && (mpvApi().render_context_update(m_render) & MPV_RENDER_UPDATE_FRAME)) {
        render();
    }
}

void VideoController::render() {
    const QSize size = targetSize();
    if (m_frame.size() != size) {
        m_frame = QImage(size, QImage::Format_RGB32);
    }
    int sw[2] = {size.width(), size.height()};
    size_t stride = static_cast<size_t>(m_frame.bytesPerLine());
    int block = 0;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_SW_SIZE, sw},
        {MPV_RENDER_PARAM_SW_FORMAT, const_cast<char*>("bgr0")},
        {MPV_RENDER_PARAM_SW_STRIDE, &stride},
        {MPV_RENDER_PARAM_SW_POINTER, m_frame.bits()},
        // Draw now; never wait for the frame's display time on the UI thread.
        {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    const int error = mpvApi().render_context_render(m_render, params);
    if (error < 0) {
        qCWarning(lcPlayer) << "a frame could not be drawn:" << mpvApi().error_string(error);
        return;
    }
    if (m_requests.isEmpty()) {
        return; // nobody shows it
    }
    // "bgr0" leaves the padding byte undefined; the image is opaque.
    const qsizetype words = m_frame.sizeInBytes() / 4;
    auto* px = reinterpret_cast<quint32*>(m_frame.bits());
    for (qsizetype i = 0; i < words; ++i) {
        px[i] |= 0xff000000u;
    }
    ++m_frameNumber;
    emit frameReady();
}

} // namespace qemi
