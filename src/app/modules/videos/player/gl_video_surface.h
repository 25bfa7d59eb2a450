#pragma once

#include "app/modules/videos/player/video_controller.h"

#include <QPointer>
#include <QQuickFramebufferObject>

namespace qemi {

// The OpenGL way to show a player's picture: libmpv's OpenGL renderer draws each new frame
// into the item's framebuffer on the scene graph's render thread. Used when the controller was
// made for OpenGL (QEMI_VIDEO_RENDER=opengl); needs the OpenGL scene graph. The picture fits
// inside the item.
class GlVideoSurface : public QQuickFramebufferObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qemi::VideoController* controller READ controller WRITE setController NOTIFY
                   controllerChanged)

public:
    explicit GlVideoSurface(QQuickItem* parent = nullptr);

    VideoController* controller() const { return m_controller; }
    void setController(VideoController* controller);
    Renderer* createRenderer() const override;

signals:
    void controllerChanged();

private:
    QPointer<VideoController> m_controller;
};

} // namespace qemi
