#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QVariantList>
#include <qqmlintegration.h>

class QQmlEngine;
class QJSEngine;

namespace qemi {

// Where the watermark's marks go over protected content. Every host lays a grid of identical
// two-line marks (the student's e-mail, then the name with a suffix) over its content; the grid
// depends only on the host and on the size of the application window (not on the host's own
// area), so a host in a smaller area still places its marks for the whole window and the marks
// that fall outside are clipped with the rest of its layer.
//
//   host       grid   top of row i                      left of column j              suffix
//   "video"    4 x 4  (H - 200) / 5 * (i + 0.5) + 50 i  (W - 400) / 5 * (j + 1) + 100 j  "@QEMI"
//   "pdf"      3 x 3  (H - 150) / 4 * (i + 1) + 50 i    (W - 300) / 4 * (j + 1) + 100 j  "@qemi"
//   "notes"    3 x 3  as "pdf"                                                           "@qemi"
//   "meeting"  3 x 3  as "pdf"                                                           "@QEMI"
//
// Positions are the top-left corners of the marks before their rotation, in double precision,
// row by row and left to right within a row. All marks are produced even where they fall outside.
class WatermarkGrid : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    enum class Host { Video, Pdf, Notes, Meeting };

    // Each mark is turned clockwise by this many radians about its own centre.
    static constexpr double kRotationRadians = 0.78;

    static WatermarkGrid* create(QQmlEngine*, QJSEngine*);

    // An unknown host name is read as "video" (and logged).
    static Host hostFromName(const QString& name);
    static QList<QPointF> positions(Host host, QSizeF window);
    static QString suffix(Host host);

    // For views: a list of {x, y} maps for the host and the window's size.
    Q_INVOKABLE QVariantList marks(const QString& host, qreal windowWidth,
                                   qreal windowHeight) const;
    Q_INVOKABLE QString suffixFor(const QString& host) const;
    Q_INVOKABLE double rotationDegrees() const;

private:
    WatermarkGrid() = default;
};

} // namespace qemi
