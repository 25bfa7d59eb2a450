#include "landing_controller.h"

#include "../../../common/events/event_bus.h"
#include "../../../common/storage/storage.h"
#include "../../../core/navigator.h"
#include "../../../routes/app_routes.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcLanding, "qemi.landing")

namespace qemi {

void LandingController::fetchUserToken() {
    if (!m_isLoading) {
        m_isLoading = true;
        emit isLoadingChanged();
    }
    std::optional<QString> token;
    try {
        token = Storage::getValue();
    } catch (const std::exception& e) {
        // The landing screen keeps its indicator.
        qCWarning(lcLanding) << "the token store cannot be read:" << e.what();
        return;
    }
    if (!token) {
        Navigator::instance().offNamed(QString::fromLatin1(Routes::loginView));
        return;
    }
    mainAppEventBus().fire(AppEvent::LoginSuccess);
}

} // namespace qemi
