#include "app/modules/videos/player/gl_video_surface.h"

#include "app/modules/videos/player/video_player.h"

#include "app/common/util/media_library.h"
#include "app/modules/videos/player/videos_logging.h"
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <mpv/client.h>
#include <mpv/render_gl.h>
#include <mutex>

namespace qemi {

// What mpv's thread may reach of an item: the item itself while it lives. The item clears it,
// under the lock, before it goes.
struct GlRenderLink {
    std::mutex lock;
    GlVideoSurface* item = nullptr;

    void wake() {
        const std::lock_guard<std::mutex> guard(lock);
        if (item) {
            QMetaObject::invokeMethod(item, "update", Qt::QueuedConnection);
        }
    }
    void cut() {
        const std::lock_guard<std::mutex> guard(lock);
        item = nullptr;
    }
};

namespace {

void* procAddress(void*, const char* name) {
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void*>(context->getProcAddress(name)) : nullptr;
}

// Lives on the render thread; the render context is made there on the first frame and freed
// there (its OpenGL context current) before the renderer lets go of the core.
class MpvGlRenderer : public QQuickFramebufferObject::Renderer {
public:
    // Made on the render thread while the UI thread waits: the player can be read here.
    MpvGlRenderer(VideoPlayer* player, std::shared_ptr<GlRenderLink> link)
        : m_link(std::move(link)) {
        if (player && player->handle()) {
            // A handle of our own keeps the core alive until the render context is freed, even
            // when the player goes first.
            m_mpv = mpvApi().create_client(player->handle(), "qemi_gl");
        }
    }
    ~MpvGlRenderer() override {
        if (m_render) {
            mpvApi().render_context_set_update_callback(m_render, nullptr, nullptr);
            mpvApi().render_context_free(m_render);
        }
        if (m_mpv) {
            mpvApi().destroy(m_mpv);
        }
    }

    QOpenGLFramebufferObject* createFramebufferObject(const QSize& size) override {
        if (!m_render && m_mpv) {
            mpv_opengl_init_params gl{procAddress, nullptr};
            mpv_render_param params[] = {
                {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_OPENGL)},
                {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
                {MPV_RENDER_PARAM_INVALID, nullptr},
            };
            const int error = mpvApi().render_context_create(&m_render, m_mpv, params);
            if (error < 0) {
                qCCritical(lcPlayer)
                    << "libmpv's OpenGL renderer is not available:" << mpvApi().error_string(error);
                m_render = nullptr;
            } else {
                // A video that started before this renderer existed had no output: reload it.
                const char* reload[] = {"video-reload", nullptr};
                mpvApi().command_async(m_mpv, 0, reload);
                mpvApi().render_context_set_update_callback(
                    m_render, [](void* link) { static_cast<GlRenderLink*>(link)->wake(); },
                    m_link.get());
            }
        }
        return new QOpenGLFramebufferObject(size);
    }

    void render() override {
        if (!m_render) {
            return;
        }
        QOpenGLFramebufferObject* target = framebufferObject();
        mpv_opengl_fbo fbo{static_cast<int>(target->handle()), target->width(), target->height(),
                           0};
        int flip = 0;
        int block = 0;
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
            {MPV_RENDER_PARAM_FLIP_Y, &flip},
            {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        mpvApi().render_context_render(m_render, params);
    }

private:
    // Outlives the update callback, which is removed before the render context goes.
    std::shared_ptr<GlRenderLink> m_link;
    mpv_handle* m_mpv = nullptr;
    mpv_render_context* m_render = nullptr;
};

} // namespace

GlVideoSurface::GlVideoSurface(QQuickItem* parent)
    : QQuickFramebufferObject(parent), m_link(std::make_shared<GlRenderLink>()) {
    m_link->item = this;
}

GlVideoSurface::~GlVideoSurface() {
    // mpv's thread may be about to wake this item: from now on it wakes nothing.
    m_link->cut();
}

void GlVideoSurface::setController(VideoController* controller) {
    if (m_controller == controller) {
        return;
    }
    if (m_controller) {
        disconnect(m_controller, nullptr, this, nullptr);
    }
    m_controller = controller;
    if (m_controller) {
        // When the player goes, its renderer goes with the next frame (and with it the render
        // context and the renderer's handle on the core).
        connect(m_controller, &QObject::destroyed, this, [this] {
            m_newRenderer = true;
            update();
        });
    }
    // The renderer is made for one player: a new one for the new controller.
    m_newRenderer = true;
    update();
    emit controllerChanged();
}

QQuickFramebufferObject::Renderer* GlVideoSurface::createRenderer() const {
    return new MpvGlRenderer(m_controller ? m_controller->player() : nullptr, m_link);
}

QSGNode* GlVideoSurface::updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) {
    // A framebuffer object needs the OpenGL scene graph; under another one nothing is drawn.
    if (window()->rendererInterface()->graphicsApi() != QSGRendererInterface::OpenGL) {
        delete old;
        return nullptr;
    }
    if (m_newRenderer || !m_controller) {
        // Runs on the render thread with the UI thread waiting: the old node goes with its
        // renderer here, its OpenGL context current, and the base class forgets it.
        m_newRenderer = false;
        if (old) {
            releaseResources();
            delete old;
            old = nullptr;
        }
        if (!m_controller) {
            return nullptr; // no player: nothing to draw
        }
    }
    return QQuickFramebufferObject::updatePaintNode(old, data);
}

} // namespace qemi
