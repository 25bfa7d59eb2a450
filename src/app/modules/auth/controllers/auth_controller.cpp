/*
 * Starts the portal sign-in, in the window or in the system browser, and decides whether an
 * arriving sign-in link may be taken. Both ways in record their start time, which acceptsLink
 * later compares with the clock for links from the browser; links from inside the window depend on
 * the current route instead.
 */
#include "app/modules/auth/controllers/auth_controller.h"

#include "app/common/session/session.h"
#include "app/common/storage/storage.h"
#include "app/common/util/app_settings.h"
#include "app/common/util/utils.h"
#include "app/core/navigator.h"
#include "app/core/route_names.h"
#include "app/core/timing.h"
#include "app/modules/auth/controllers/auth_logging.h"
#include "app/modules/widgets/toast_model.h"

#include <QLoggingCategory>

namespace qemi {

AuthController::AuthController(QObject* parent) : Controller(parent) {
    // After a session ends, a browser link is refused until a sign-in is started again.
    connect(&Session::instance(), &Session::ended, this, [this]() { m_signInStartedAt.reset(); });
}

QString AuthController::signInAddress() const {
    return AppSettings::instance().portalAddress(QStringLiteral("/auth/google"));
}

void AuthController::markSignInStarted() {
    m_signInStartedAt = Timing::current().nowMs();
}

void AuthController::continueToGoogle() {
    markSignInStarted();
    Navigator::instance().toNamed(QString::fromLatin1(Routes::loginWebView));
}

bool AuthController::signInWithBrowser() {
    if (!Utils::openDeviceBrowser(QUrl(signInAddress()))) {
        qCWarning(lcAuth) << "no browser could be started for the sign-in page";
        showNotification(ToastModel::Error, QStringLiteral("No web browser could be opened."));
        return false;
    }
    // Marked only once the browser has opened, so a failed attempt does not begin the time window
    // for links.
    markSignInStarted();
    showNotification(ToastModel::Info, QStringLiteral("Continue signing in in your web browser."));
    return true;
}

bool AuthController::acceptsLink(LinkListener::Source source) const {
    // The token check comes before either source is considered, and an unreadable store counts as
    // a refusal.
    try {
        if (Storage::getValue().has_value()) {
            return false;
        }
    } catch (const std::exception& e) {
        qCWarning(lcAuth) << "the token store cannot be read:" << e.what();
        return false;
    }
    if (source == LinkListener::Source::Browser) {
        if (!m_signInStartedAt) {
            return false;
        }
        const qint64 elapsed = Timing::current().nowMs() - *m_signInStartedAt;
        // The limit is inclusive: 600000 ms after the start is accepted, 600001 is not. A negative
        // value, as after the clock was set back, is refused.
        return elapsed >= 0 && elapsed <= kBrowserSignInWindowMs;
    }
    const QString route = Navigator::instance().currentRoute(0);
    return route == QLatin1String(Routes::loginView) ||
           route == QLatin1String(Routes::loginWebView) ||
           route == QLatin1String(Routes::loginInApp);
}

} // namespace qemi
