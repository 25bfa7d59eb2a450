#include "app/common/util/utils_bridge.h"

#include "app/common/util/util_logging.h"
#include "app/common/util/utils.h"
#include "app/common/util/validators.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QQmlEngine>

namespace qemi {

UtilsBridge::UtilsBridge() {
    connect(&DialogRequests::instance(), &DialogRequests::exitAppDialogRequested, this,
            &UtilsBridge::exitAppDialogRequested);
}

UtilsBridge* UtilsBridge::create(QQmlEngine*, QJSEngine*) {
    static UtilsBridge* bridge = new UtilsBridge;
    QQmlEngine::setObjectOwnership(bridge, QQmlEngine::CppOwnership);
    return bridge;
}

QString UtilsBridge::formatDate(const QString& text) const {
    try {
        return Utils::formatDate(text);
    } catch (const std::exception& e) {
        qCDebug(lcUtils) << "unreadable date" << text << e.what();
        return {};
    }
}

bool UtilsBridge::openDeviceBrowser(const QString& url) const {
    return Utils::openDeviceBrowser(QUrl(url));
}

QString UtilsBridge::addSpacesToLastElement(const QString& markup) const {
    return Utils::addSpacesToLastElement(markup);
}

void UtilsBridge::showExitAppDialog() const {
    Utils::showExitAppDialog();
}

QString UtilsBridge::validateEmail(const QString& text) const {
    return Validators::validateEmail(text).value_or(QString());
}

void UtilsBridge::exitApp() const {
    QCoreApplication::quit();
}

} // namespace qemi
