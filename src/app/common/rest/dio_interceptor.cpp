#include "dio_interceptor.h"

#include "../../core/navigator.h"
#include "../../core/timing.h"
#include "../../modules/widgets/toast_model.h"
#include "../../routes/app_routes.h"
#include "../storage/storage.h"
#include "rest_logging.h"
#include "session_events.h"

#include <QJsonObject>

namespace qemi {
namespace {

const QLatin1String kUnauthenticated("Unauthenticated.");
const QLatin1String kInvalidDevice("INVALID_DEVICE");

} // namespace

void DioInterceptor::onError(const ApiResult& result) const {
    if (!result.hasResponse() || !result.isJson || !result.data.isObject()) {
        return;
    }
    const QJsonObject body = result.data.toObject();
    const QJsonValue message = body.value(QLatin1String("message"));
    const QJsonValue reason = body.value(QLatin1String("reason"));
    qCInfo(lcNet).noquote() << "portal error: message" << message.toVariant().toString() << "reason"
                            << reason.toVariant().toString();

    if (message.isString() && message.toString() == kUnauthenticated) {
        showNotification(ToastModel::Error, message.toString());
        navigateToLoginPage();
    }
    if (reason.isString() && reason.toString() == kInvalidDevice) {
        navigateToLoginPage();
        if (message.isString() && !message.toString().isEmpty()) {
            showNotification(ToastModel::Error, message.toString());
        }
    }
}

void DioInterceptor::navigateToLoginPage() {
    SessionEvents& events = SessionEvents::instance();
    emit events.sessionEnded();
    Timing& timing = Timing::current();
    timing.singleShot(kLoginDelayMs, &events, []() {
        Navigator::instance().offAllNamed(QString::fromLatin1(Routes::loginView));
    });
    timing.singleShot(kClearStorageDelayMs, &events, []() { Storage::clearStorage(); });
}

} // namespace qemi
