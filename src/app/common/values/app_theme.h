#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <qqmlintegration.h>

class QQmlEngine;
class QJSEngine;

namespace qemi {

// The one theme (darkThemeMode, despite its name, is a light theme): the default light theme with
// Nunito Sans for every text style, a 0xFFF2F4F4 page background and the app bar in
// appBackgroundColor. Also the scaled sizes (Dimens) and the button text style.
class AppTheme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
    Q_PROPERTY(QColor scaffoldBackgroundColor READ scaffoldBackgroundColor CONSTANT)
    Q_PROPERTY(QColor appBarBackgroundColor READ appBarBackgroundColor CONSTANT)
    // Text theme sizes of the default light theme.
    Q_PROPERTY(int headlineSmall READ headlineSmall CONSTANT)
    Q_PROPERTY(int titleLarge READ titleLarge CONSTANT)
    Q_PROPERTY(int titleMedium READ titleMedium CONSTANT)
    Q_PROPERTY(int bodyMedium READ bodyMedium CONSTANT)
    Q_PROPERTY(int bodySmall READ bodySmall CONSTANT)
    // Dimens.fontSize16: 16 scaled by the window's width factor.
    Q_PROPERTY(qreal fontSize16 READ fontSize16 NOTIFY scaleChanged)
public:
    static AppTheme& instance();
    static AppTheme* create(QQmlEngine*, QJSEngine*);

    // Loads the bundled faces not loaded yet and makes Nunito Sans the application font.
    // Returns the family ("" when no face could be loaded). Each face is loaded once.
    static QString loadFonts();
    // Loads only the regular face (what the first screen draws with) and makes the family the
    // application font; loadFonts() adds the other weights later.
    static QString loadRegularFont();

    QString fontFamily() const { return QStringLiteral("Nunito Sans"); }
    QColor scaffoldBackgroundColor() const { return QColor::fromRgba(0xFFF2F4F4); }
    QColor appBarBackgroundColor() const;
    int headlineSmall() const { return 24; }
    int titleLarge() const { return 22; }
    int titleMedium() const { return 16; }
    int bodyMedium() const { return 14; }
    int bodySmall() const { return 12; }
    qreal fontSize16() const;

signals:
    void scaleChanged();

private:
    AppTheme();
};

} // namespace qemi
