/*
 * Turns each call into a RequestPlan and hands it to DioRequest::start, which returns the reply
 * already under way. The calls differ in the verb, the kind of body and whether a successful
 * answer stays raw; time-out and manager come from the client's options.
 */
#include "app/common/rest/dio_client.h"

#include "app/common/rest/dio_request.h"

namespace qemi {

DioReply* DioClient::get(const QString& address) const {
    RequestPlan plan;
    plan.verb = "GET";
    plan.url = QUrl(address);
    // A time-out of zero or less makes DioRequest run without its inactivity timer.
    plan.timeout = m_options.timeout;
    plan.manager = m_options.manager;
    return DioRequest::start(std::move(plan));
}

DioReply* DioClient::post(const QString& address, const JsonFields& data) const {
    RequestPlan plan;
    plan.verb = "POST";
    plan.url = QUrl(address);
    plan.jsonBody = encodeJsonFields(data);
    plan.timeout = m_options.timeout;
    plan.manager = m_options.manager;
    return DioRequest::start(std::move(plan));
}

DioReply* DioClient::getBlob(const QString& address) const {
    RequestPlan plan;
    plan.verb = "GET";
    plan.url = QUrl(address);
    plan.rawBytes = true;
    plan.timeout = m_options.timeout;
    plan.manager = m_options.manager;
    return DioRequest::start(std::move(plan));
}

DioReply* DioClient::upload(const QString& address, const QList<FormPart>& parts) const {
    RequestPlan plan;
    plan.verb = "POST";
    plan.url = QUrl(address);
    plan.multipart = true;
    plan.form = parts;
    plan.timeout = m_options.timeout;
    plan.manager = m_options.manager;
    return DioRequest::start(std::move(plan));
}

} // namespace qemi
