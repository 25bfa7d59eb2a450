/*
 * Computes where a host's watermark marks go, which suffix they carry and how far they turn. Views
 * pass a host name, which is turned into a Host before the static functions do the work. Nothing
 * is stored between calls, so a view asks again when its window's size changes.
 */
#include "app/modules/widgets/watermark_grid.h"
#include "app/modules/widgets/widgets_logging.h"

#include <QLoggingCategory>
#include <QVariantMap>
#include <numbers>

namespace qemi {

WatermarkGrid* WatermarkGrid::create(QQmlEngine*, QJSEngine*) {
    return new WatermarkGrid;
}

WatermarkGrid::Host WatermarkGrid::hostFromName(const QString& name) {
    if (name == QLatin1String("pdf")) {
        return Host::Pdf;
    }
    if (name == QLatin1String("notes")) {
        return Host::Notes;
    }
    if (name == QLatin1String("meeting")) {
        return Host::Meeting;
    }
    // The match is exact and case-sensitive: "PDF" is logged here and gets the video grid.
    if (name != QLatin1String("video")) {
        qCWarning(lcWatermark) << "unknown watermark host" << name << "- placed as the video's";
    }
    return Host::Video;
}

QList<QPointF> WatermarkGrid::positions(Host host, QSizeF window) {
    const double w = window.width();
    const double h = window.height();
    const bool video = host == Host::Video;
    const int count = video ? 4 : 3;
    QList<QPointF> list;
    list.reserve(count * count);
    for (int i = 0; i < count; ++i) {
        // In a 1400 x 1200 window the video rows start at 200 * 0.5 = 100 and 200 * 1.5 + 50 =
        // 350, the columns at 200 and 200 * 2 + 100 = 500. A window smaller than the subtracted
        // size gives a negative step, which is not clamped.
        const double top =
            video ? (h - 200) / 5 * (i + 0.5) + 50.0 * i : (h - 150) / 4 * (i + 1) + 50.0 * i;
        for (int j = 0; j < count; ++j) {
            const double left =
                video ? (w - 400) / 5 * (j + 1) + 100.0 * j : (w - 300) / 4 * (j + 1) + 100.0 * j;
            list.append(QPointF(left, top));
        }
    }
    return list;
}

QString WatermarkGrid::suffix(Host host) {
    return host == Host::Pdf || host == Host::Notes ? QStringLiteral("@qemi")
                                                    : QStringLiteral("@QEMI");
}

QVariantList WatermarkGrid::marks(const QString& host, qreal windowWidth,
                                  qreal windowHeight) const {
    QVariantList list;
    for (const QPointF& p : positions(hostFromName(host), QSizeF(windowWidth, windowHeight))) {
        list.append(QVariantMap{{QStringLiteral("x"), p.x()}, {QStringLiteral("y"), p.y()}});
    }
    return list;
}

QString WatermarkGrid::suffixFor(const QString& host) const {
    return suffix(hostFromName(host));
}

double WatermarkGrid::rotationDegrees() const {
    // 0.78 radians comes to about 44.7 degrees.
    return kRotationRadians * 180.0 / std::numbers::pi;
}

} // namespace qemi
