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
#include <QSet>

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

namespace {

// Adds the bundled faces whose file names match pattern and were not added before; the family
// becomes the application font the first time it is known.
QString loadBundledFonts(const QString& pattern) {
    static QSet<QString> loaded;
    static QString family;
    QDirIterator it(QStringLiteral(":/assets/fonts"), {pattern});
    while (it.hasNext()) {
        const QString file = it.next();
        if (loaded.contains(file)) {
            continue;
        }
        loaded.insert(file);
        const int id = QFontDatabase::addApplicationFont(file);
        if (id >= 0 && family.isEmpty()) {
            family = QFontDatabase::applicationFontFamilies(id).value(0);
            QFont font(family);
            font.setPixelSize(14);
            QGuiApplication::setFont(font);
        }
    }
    if (family.isEmpty()) {
        qCWarning(lcTheme) << "the bundled Nunito Sans font could not be loaded";
    }
    return family;
}

} // namespace

QString AppTheme::loadFonts() {
    return loadBundledFonts(QStringLiteral("*.ttf"));
}

QString AppTheme::loadRegularFont() {
    return loadBundledFonts(QStringLiteral("*_400Regular.ttf"));
}

} // namespace qemi
