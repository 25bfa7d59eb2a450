#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSize>
#include <atomic>
#include <qqmlintegration.h>

struct mpv_render_context;

namespace qemi {

class VideoPlayer;

}
Q_MOC_INCLUDE("app/modules/videos/player/video_player.h")
namespace qemi {

// The render side of one player: libmpv's software renderer draws each new frame into an image
// on the UI thread when mpv says one is ready, at the size the surfaces showing it ask for.
// VideoSurface items show the image; nothing is drawn while no new frame comes.
class VideoController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its player")
    Q_PROPERTY(qemi::VideoPlayer* player READ player CONSTANT)
    // The picture is drawn by GlVideoSurface items instead (QEMI_VIDEO_RENDER=opengl).
    Q_PROPERTY(bool usesOpenGL READ usesOpenGL CONSTANT)

public:
    explicit VideoController(VideoPlayer* player);
    ~VideoController() override;

    VideoPlayer* player() const { return m_player; }
    bool usesOpenGL() const { return m_usesOpenGL; }

    // A surface showing this controller asks for frames of this size (device pixels); the
    // largest request wins. An empty size withdraws the request.
    void requestSize(const void* surface, QSize size);
    // The last frame drawn (opaque, QImage::Format_RGB32), and a number that grows with each.
    const QImage& frame() const { return m_frame; }
    quint64 frameNumber() const { return m_frameNumber; }

signals:
    void frameReady();

private:
    Q_INVOKABLE void onUpdate();
    void render();
    QSize targetSize() const;

    VideoPlayer* m_player;
    mpv_render_context* m_render = nullptr;
    bool m_usesOpenGL = false;
    std::atomic<bool> m_updateQueued{false};
    QHash<const void*, QSize> m_requests;
    QImage m_frame;
    quint64 m_frameNumber = 0;
};

} // namespace qemi
