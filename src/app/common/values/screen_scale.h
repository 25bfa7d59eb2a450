#pragma once

#include <QObject>
#include <qqmlintegration.h>

class QQmlEngine;
class QJSEngine;

namespace qemi {

// Scales lengths written against the 360 × 690 design to the window: horizontal lengths and
// font sizes by width ÷ 360, vertical lengths by height ÷ 690.
class ScreenScale : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(qreal windowWidth READ windowWidth WRITE setWindowWidth NOTIFY changed)
    Q_PROPERTY(qreal windowHeight READ windowHeight WRITE setWindowHeight NOTIFY changed)
    Q_PROPERTY(qreal scaleWidth READ scaleWidth NOTIFY changed)
    Q_PROPERTY(qreal scaleHeight READ scaleHeight NOTIFY changed)
public:
    static constexpr qreal kDesignWidth = 360;
    static constexpr qreal kDesignHeight = 690;

    static ScreenScale& instance();
    static ScreenScale* create(QQmlEngine*, QJSEngine*);

    qreal windowWidth() const { return m_width; }
    qreal windowHeight() const { return m_height; }
    void setWindowWidth(qreal w);
    void setWindowHeight(qreal h);
    qreal scaleWidth() const { return m_width / kDesignWidth; }
    qreal scaleHeight() const { return m_height / kDesignHeight; }

    Q_INVOKABLE qreal w(qreal designLength) const { return designLength * scaleWidth(); }
    Q_INVOKABLE qreal h(qreal designLength) const { return designLength * scaleHeight(); }
    Q_INVOKABLE qreal sp(qreal designFontSize) const { return designFontSize * scaleWidth(); }

signals:
    void changed();

private:
    // Singletons are reached through instance() (and by views through create()).
    ScreenScale() = default;
    qreal m_width = kDesignWidth;
    qreal m_height = kDesignHeight;
};

} // namespace qemi
