#pragma once

#include "app/modules/videos/player/video_controller.h"

#include <QPointer>
#include <QQuickFramebufferObject>
#include <memory>

namespace qemi {

struct GlRenderLink;

// The OpenGL way to show a player's picture: libmpv's OpenGL renderer draws each new frame
// into the item's framebuffer on the scene graph's render thread. Used when the controller was
// made for OpenGL (QEMI_VIDEO_RENDER=opengl); needs the OpenGL scene graph, and shows nothing
// (without failing) under another one. The picture fits inside the item.
//
// mpv wakes the item from its own thread through a link that the item cuts, under the link's
// lock, when it goes; the renderer holds its own handle on the player core, so the core outlives
// the render context, which the renderer frees with its OpenGL context current.
class GlVideoSurface : public QQuickFramebufferObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qemi::VideoController* controller READ controller WRITE setController NOTIFY
                   controllerChanged)

public:
    explicit GlVideoSurface(QQuickItem* parent = nullptr);
    ~GlVideoSurface() override;

    VideoController* controller() const { return m_controller; }
    void setController(VideoController* controller);
    Renderer* createRenderer() const override;

signals:
    void controllerChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;

private:
    QPointer<VideoController> m_controller;
    std::shared_ptr<GlRenderLink> m_link;
    // The next frame makes a new renderer (the controller changed or went).
    bool m_newRenderer = false;
};

} // namespace qemi
