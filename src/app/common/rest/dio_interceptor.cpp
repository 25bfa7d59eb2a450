/*
 * Picks message and reason out of a failed JSON answer and turns two exact values into
 * PortalEvents signals. DioRequest::complete calls it before finish(), so listeners hear of a
 * refused session before the request's own caller does.
 */
#include "app/common/rest/dio_interceptor.h"

#include "app/common/rest/portal_events.h"
#include "app/common/rest/rest_logging.h"

#include <QJsonObject>

namespace qemi {
namespace {

const QLatin1String kUnauthenticated("Unauthenticated.");
const QLatin1String kInvalidDevice("INVALID_DEVICE");

void refuseSession(PortalEvents& events) {
    emit events.sessionRefused();
}

} // namespace

void DioInterceptor::onError(const ApiResult& result) const {
    if (!result.hasResponse() || !result.isJson || !result.data.isObject()) {
        return;
    }
    const QJsonObject body = result.data.toObject();
    const QJsonValue message = body.value(QLatin1String("message"));
    const QJsonValue reason = body.value(QLatin1String("reason"));
    // Going through QVariant also shows a value that is not a string, such as a number; the
    // comparisons below accept real strings only.
    qCInfo(lcNet).noquote() << "portal error: message" << message.toVariant().toString() << "reason"
                            << reason.toVariant().toString();

    PortalEvents& events = PortalEvents::instance();
    if (message.isString() && message.toString() == kUnauthenticated) {
        emit events.portalMessage(message.toString());
        refuseSession(events);
    }
    if (reason.isString() && reason.toString() == kInvalidDevice) {
        refuseSession(events);
        if (message.isString() && !message.toString().isEmpty()) {
            emit events.portalMessage(message.toString());
        }
    }
}

} // namespace qemi
