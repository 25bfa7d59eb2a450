#include "app/common/values/screen_scale.h"

#include <QQmlEngine>

namespace qemi {

ScreenScale& ScreenScale::instance() {
    static ScreenScale* scale = new ScreenScale;
    return *scale;
}

ScreenScale* ScreenScale::create(QQmlEngine*, QJSEngine*) {
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

void ScreenScale::setWindowWidth(qreal w) {
    if (qFuzzyCompare(w, m_width) || w <= 0) {
        return;
    }
    m_width = w;
    emit changed();
}

void ScreenScale::setWindowHeight(qreal h) {
    if (qFuzzyCompare(h, m_height) || h <= 0) {
        return;
    }
    m_height = h;
    emit changed();
}

} // namespace qemi
