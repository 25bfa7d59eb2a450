#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <qqmlintegration.h>

class QQmlEngine;
class QJSEngine;

namespace qemi {

// Utils and Validators for views.
class UtilsBridge : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Utils)
    QML_SINGLETON
public:
    static UtilsBridge* create(QQmlEngine*, QJSEngine*);

    // Empty text when the date does not parse.
    Q_INVOKABLE QString formatDate(const QString& text) const;
    Q_INVOKABLE bool openDeviceBrowser(const QString& url) const;
    Q_INVOKABLE QString addSpacesToLastElement(const QString& markup) const;
    Q_INVOKABLE void showExitAppDialog() const;
    // The message to show, or empty text when the address is valid.
    Q_INVOKABLE QString validateEmail(const QString& text) const;
    // Asks the platform to close the application.
    Q_INVOKABLE void exitApp() const;

signals:
    void exitAppDialogRequested();

private:
    UtilsBridge();
};

} // namespace qemi
