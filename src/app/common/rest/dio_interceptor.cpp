#include "app/common/rest/dio_interceptor.h"

#include "app/common/rest/rest_logging.h"
#include "app/common/session/session.h"
#include "app/common/storage/storage.h"
#include "app/core/navigator.h"
#include "app/core/timing.h"
#include "app/modules/widgets/toast_model.h"
#include "app/routes/app_routes.h"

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
    Session& session = Session::instance();
    session.end();
    Timing& timing = Timing::current();
    timing.singleShot(kLoginDelayMs, &session, []() {
        Navigator::instance().offAllNamed(QString::fromLatin1(Routes::loginView));
    });
    timing.singleShot(kClearStorageDelayMs, &session, []() { Storage::clearStorage(); });
}

} // namespace qemi
