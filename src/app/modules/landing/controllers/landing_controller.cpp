#include "app/modules/landing/controllers/landing_controller.h"

#include "app/common/events/event_bus.h"
#include "app/common/storage/storage.h"
#include "app/core/navigator.h"
#include "app/core/route_names.h"
#include "app/modules/landing/controllers/landing_logging.h"

#include <QLoggingCategory>

namespace qemi {

void LandingController::fetchUserToken() {
    if (!m_isLoading) {
        m_isLoading = true;
        emit isLoadingChanged();
    }
    if (!Storage::isLoaded()) {
        // The credential store may be waiting for the user to unlock it: the indicator stays.
        Storage::whenLoaded(this, [this]() { fetchUserToken(); });
        return;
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
