#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QRectF>

#include "app/modules/videos/player/video_controller.h"

namespace qemi {

// Shows a player's picture on a black background: the frames its VideoController draws, placed
// by the fill mode and clipped to the item. The item asks the controller for frames of the size
// it shows them at, and repaints only when a new frame is ready.
class VideoSurface : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qemi::VideoController* controller READ controller WRITE setController NOTIFY
                   controllerChanged)
    Q_PROPERTY(FillMode fillMode READ fillMode WRITE setFillMode NOTIFY fillModeChanged)

public:
    enum FillMode {
        FitWidth, // scaled to the item's width, centred; cropped above and below if taller
        Cover,    // covers the item, cropped as needed
    };
    Q_ENUM(FillMode)

    explicit VideoSurface(QQuickItem* parent = nullptr);
    ~VideoSurface() override;

    VideoController* controller() const { return m_controller; }
    void setController(VideoController* controller);
    FillMode fillMode() const { return m_fillMode; }
    void setFillMode(FillMode mode);

    // Where a picture of videoSize goes in a box of boxSize under the fill mode.
    static QRectF placement(QSizeF videoSize, QSizeF boxSize, FillMode mode);

signals:
    void controllerChanged();
    void fillModeChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void updateRequest();
    QRectF videoRect() const;

    QPointer<VideoController> m_controller;
    FillMode m_fillMode = FitWidth;
    quint64 m_shownFrame = 0;
    QMetaObject::Connection m_frameConnection;
    QMetaObject::Connection m_sizeConnection;
};

} // namespace qemi
