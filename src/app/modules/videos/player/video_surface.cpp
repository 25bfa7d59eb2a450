/*
 * Turns a player's frames into scene graph nodes and tells the controller what pixel size to draw
 * them at. Changes of controller, fill mode, geometry, visibility, scene, pixel ratio or video
 * size lead to updateRequest(), which sends the size that placement() gives. When the controller
 * signals a frame, update() schedules updatePaintNode(), which uploads the frame and places it
 * with the same rectangle.
 */
#include "app/modules/videos/player/video_surface.h"

#include "app/modules/videos/player/video_controller.h"
#include "app/modules/videos/player/video_player.h"

#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGRectangleNode>
#include <QSGTexture>

namespace qemi {

VideoSurface::VideoSurface(QQuickItem* parent) : QQuickItem(parent) {
    setFlag(ItemHasContents, true);
    setClip(true);
}

VideoSurface::~VideoSurface() {
    // m_controller is a QPointer, so a controller destroyed earlier reads as null here.
    if (m_controller) {
        m_controller->requestSize(this, {});
    }
}

void VideoSurface::setController(VideoController* controller) {
    if (m_controller == controller) {
        return;
    }
    if (m_controller) {
        m_controller->requestSize(this, {});
        // Both connections end at this item, so left in place the old controller and its player
        // would go on triggering repaints and size requests.
        disconnect(m_frameConnection);
        disconnect(m_sizeConnection);
    }
    m_controller = controller;
    if (m_controller) {
        m_frameConnection =
            connect(m_controller, &VideoController::frameReady, this, &QQuickItem::update);
        m_sizeConnection = connect(m_controller->player(), &VideoPlayer::videoSizeChanged, this,
                                   &VideoSurface::updateRequest);
    }
    updateRequest();
    update();
    emit controllerChanged();
}

void VideoSurface::setFillMode(FillMode mode) {
    if (m_fillMode != mode) {
        m_fillMode = mode;
        updateRequest();
        update();
        emit fillModeChanged();
    }
}

QRectF VideoSurface::placement(QSizeF videoSize, QSizeF boxSize, FillMode mode) {
    if (videoSize.isEmpty() || boxSize.isEmpty()) {
        return QRectF(QPointF(0, 0), boxSize);
    }
    const double sx = boxSize.width() / videoSize.width();
    const double sy = boxSize.height() / videoSize.height();
    // Video 1920x1080 in a 960x720 box: FitWidth scales by 0.5 to 960x540 at y = 90; Cover takes
    // the larger 0.667, giving 1280x720 at x = -160, and the clip cuts the sides.
    const double scale = mode == Cover ? std::max(sx, sy) : sx;
    const QSizeF shown = videoSize * scale;
    return QRectF(
        QPointF((boxSize.width() - shown.width()) / 2, (boxSize.height() - shown.height()) / 2),
        shown);
}

QRectF VideoSurface::videoRect() const {
    const QSize video = m_controller ? m_controller->player()->videoSize() : QSize();
    return placement(QSizeF(video), size(), m_fillMode);
}

void VideoSurface::updateRequest() {
    if (!m_controller) {
        return;
    }
    // An item that is hidden, outside a window or under one unit in size asks for an empty size.
    if (!window() || !isVisible() || width() < 1 || height() < 1) {
        m_controller->requestSize(this, {});
        return;
    }
    const double dpr = window()->effectiveDevicePixelRatio();
    const QRectF shown = videoRect();
    // Item units become device pixels: 960x540 at a ratio of 1.5 requests 1440x810.
    m_controller->requestSize(this, (shown.size() * dpr).toSize());
}

void VideoSurface::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A move alone changes neither the requested size nor the picture's place inside the item.
    if (newGeometry.size() != oldGeometry.size()) {
        updateRequest();
        update();
    }
}

void VideoSurface::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    if (change == ItemVisibleHasChanged || change == ItemSceneChange ||
        change == ItemDevicePixelRatioHasChanged) {
        updateRequest();
    }
}

QSGNode* VideoSurface::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    // The black background, and the picture above it once there is a frame.
    auto* background = static_cast<QSGRectangleNode*>(old);
    if (!background) {
        background = window()->createRectangleNode();
        background->setColor(Qt::black);
    }
    background->setRect(boundingRect());

    auto* picture = static_cast<QSGImageNode*>(background->firstChild());
    // Repaints also come from resizes; comparing frame numbers avoids uploading the same image
    // again.
    const bool newFrame = m_controller && m_controller->frameNumber() > 0 &&
                          m_controller->frameNumber() != m_shownFrame;
    bool added = false;
    if (newFrame) {
        if (!picture) {
            picture = window()->createImageNode();
            // The node deletes the previous texture when a new one is set, so textures don't pile
            // up frame after frame.
            picture->setOwnsTexture(true);
            picture->setFiltering(QSGTexture::Linear);
            added = true;
        }
        m_shownFrame = m_controller->frameNumber();
        picture->setTexture(window()->createTextureFromImage(m_controller->frame()));
    }
    if (picture) {
        // Set on every pass, so the last frame follows a resize before a new one arrives.
        picture->setRect(videoRect());
        picture->setSourceRect(QRectF(QPointF(0, 0), picture->texture()->textureSize()));
    }
    // A node joins the tree only once it has its texture and place: the software renderer
    // looks at a node as soon as it is added, and cannot draw an image node without a texture.
    if (added) {
        background->appendChildNode(picture);
    }
    return background;
}

} // namespace qemi
