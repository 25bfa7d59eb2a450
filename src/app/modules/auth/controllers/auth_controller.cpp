#include "app/modules/auth/controllers/auth_controller.h"

#include "app/common/storage/storage.h"
#include "app/common/util/app_settings.h"
#include "app/common/util/utils.h"
#include "app/core/navigator.h"
#include "app/core/route_names.h"
#include "app/modules/widgets/toast_model.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAuth, "qemi.auth")

namespace qemi {

QString AuthController::signInAddress() const {
    return AppSettings::instance().portalAddress(QStringLiteral("/auth/google"));
}

bool AuthController::signInWithBrowser() {
    if (!Utils::openDeviceBrowser(QUrl(signInAddress()))) {
        qCWarning(lcAuth) << "no browser could be started for the sign-in page";
        showNotification(ToastModel::Error, QStringLiteral("No web browser could be opened."));
        return false;
    }
    showNotification(ToastModel::Info, QStringLiteral("Continue signing in in your web browser."));
    return true;
}

bool AuthController::isSignInUnderWay() {
    const QString route = Navigator::instance().currentRoute(0);
    const bool signInShown =
        route == QLatin1String(Routes::loginView) || route == QLatin1String(Routes::loginWebView) ||
        route == QLatin1String(Routes::loginInApp) || route == QLatin1String(Routes::landingView);
    if (!signInShown) {
        return false;
    }
    try {
        return !Storage::getValue().has_value();
    } catch (const std::exception& e) {
        qCWarning(lcAuth) << "the token store cannot be read:" << e.what();
        return false;
    }
}

} // namespace qemi
