#include "app/common/values/app_theme.h"

#include "app/common/values/app_colors.h"
#include "app/common/values/screen_scale.h"
#include "app/common/values/values_logging.h"

#include <QDirIterator>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlEngine>

namespace qemi {

AppTheme& AppTheme::instance() {
    static AppTheme* theme = new AppTheme;
    return *theme;
}

AppTheme* AppTheme::create(QQmlEngine*, QJSEngine*) {
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

AppTheme::AppTheme() {
    connect(&ScreenScale::instance(), &ScreenScale::changed, this, &AppTheme::scaleChanged);
}

QColor AppTheme::appBarBackgroundColor() const {
    return QColor::fromRgba(AppColors::kAppBackgroundColor);
}

qreal AppTheme::fontSize16() const {
    return ScreenScale::instance().sp(16);
}

QString AppTheme::loadFonts() {
    QString family;
    QDirIterator it(QStringLiteral(":/assets/fonts"), {QStringLiteral("*.ttf")});
    while (it.hasNext()) {
        const int id = QFontDatabase::addApplicationFont(it.next());
        if (id >= 0 && family.isEmpty()) {
            family = QFontDatabase::applicationFontFamilies(id).value(0);
        }
    }
    if (family.isEmpty()) {
        qCWarning(lcTheme) << "the bundled Nunito Sans font could not be loaded";
        return family;
    }
    QFont font(family);
    font.setPixelSize(14);
    QGuiApplication::setFont(font);
    return family;
}

} // namespace qemi
