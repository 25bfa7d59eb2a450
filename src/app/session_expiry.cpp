/*
 * Turns the API client's reports into what the student sees. The constructor connects one handler
 * that raises a toast and another that ends the session at once and then queues two delayed steps,
 * so constructing the object is all the wiring there is.
 */
#include "app/session_expiry.h"

#include "app/common/rest/dio_interceptor.h"
#include "app/common/rest/portal_events.h"
#include "app/common/session/session.h"
#include "app/common/storage/storage.h"
#include "app/core/navigator.h"
#include "app/core/route_names.h"
#include "app/core/timing.h"
#include "app/modules/widgets/toast_model.h"

namespace qemi {

SessionExpiry::SessionExpiry() {
    PortalEvents& events = PortalEvents::instance();
    connect(&events, &PortalEvents::portalMessage, this, &SessionExpiry::showPortalMessage);
    connect(&events, &PortalEvents::sessionRefused, this, &SessionExpiry::returnToSignIn);
}

SessionExpiry& SessionExpiry::install() {
    // Allocated and never deleted, so no destructor runs during static teardown; later calls
    // return the same object.
    static SessionExpiry* expiry = new SessionExpiry;
    return *expiry;
}

void SessionExpiry::showPortalMessage(const QString& text) {
    showNotification(ToastModel::Error, text);
}

void SessionExpiry::returnToSignIn() {
    Session::instance().end();
    Timing& timing = Timing::current();
    timing.singleShot(DioInterceptor::kLoginDelayMs, this, []() {
        Navigator::instance().offAllNamed(QString::fromLatin1(Routes::loginView));
    });
    timing.singleShot(DioInterceptor::kClearStorageDelayMs, this,
                      []() { Storage::clearStorage(); });
}

} // namespace qemi
