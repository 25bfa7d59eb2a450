#include "app/modules/videos/player/gl_video_surface.h"

#include "app/modules/videos/player/player_logging.h"
#include "app/modules/videos/player/video_player.h"

#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QQuickWindow>
#include <mpv/client.h>
#include <mpv/render_gl.h>

namespace qemi {
namespace {

void* procAddress(void*, const char* name) {
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void*>(context->getProcAddress(name)) : nullptr;
}

// Lives on the render thread; the render context is made there on the first frame.
class MpvGlRenderer : public QQuickFramebufferObject::Renderer {
public:
    MpvGlRenderer(mpv_handle* mpv, const GlVideoSurface* item)
        : m_mpv(mpv), m_item(const_cast<GlVideoSurface*>(item)) {}
    ~MpvGlRenderer() override {
        if (m_render) {
            mpv_render_context_free(m_render);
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
            const int error = mpv_render_context_create(&m_render, m_mpv, params);
            if (error < 0) {
                qCCritical(lcPlayer)
                    << "libmpv's OpenGL renderer is not available:" << mpv_error_string(error);
                m_render = nullptr;
            } else {
                // A video that started before this renderer existed had no output: reload it.
                const char* reload[] = {"video-reload", nullptr};
                mpv_command_async(m_mpv, 0, reload);
                // Wakes the item on the UI thread: it schedules a repaint.
                auto* guard = new QPointer<GlVideoSurface>(m_item);
                m_guard.reset(guard);
                mpv_render_context_set_update_callback(
                    m_render,
                    [](void* g) {
                        auto* item = static_cast<QPointer<GlVideoSurface>*>(g);
                        if (*item) {
                            QMetaObject::invokeMethod(item->data(), "update", Qt::QueuedConnection);
                        }
                    },
                    guard);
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
        mpv_render_context_render(m_render, params);
    }

private:
    mpv_handle* m_mpv;
    GlVideoSurface* m_item;
    mpv_render_context* m_render = nullptr;
    std::unique_ptr<QPointer<GlVideoSurface>> m_guard;
};

} // namespace

GlVideoSurface::GlVideoSurface(QQuickItem* parent) : QQuickFramebufferObject(parent) {}

void GlVideoSurface::setController(VideoController* controller) {
    if (m_controller != controller) {
        m_controller = controller;
        emit controllerChanged();
    }
}

QQuickFramebufferObject::Renderer* GlVideoSurface::createRenderer() const {
    return new MpvGlRenderer(m_controller ? m_controller->player()->handle() : nullptr, this);
}

} // namespace qemi
