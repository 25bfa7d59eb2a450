#include "app/common/rest/dio_client.h"

#include "app/common/rest/dio_request.h"
#include "app/common/rest/endpoints.h"
#include "app/common/util/app_settings.h"

namespace qemi {
namespace {

QList<FormPart> textParts(const FormFields& fields) {
    QList<FormPart> parts;
    for (const auto& [name, value] : fields) {
        parts.append(FormPart::field(name, value.toString()));
    }
    return parts;
}

} // namespace

DioReply* DioClient::get(const QString& address) const {
    RequestPlan plan;
    plan.verb = "GET";
    plan.url = QUrl(address);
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

DioReply* DioClient::uploadFile(const QString& address, const QString& fileField,
                                const QString& filePath, const FormFields& fields) const {
    QList<FormPart> parts = textParts(fields);
    parts.append(FormPart::file(fileField, filePath));
    return upload(address, parts);
}

DioReply* DioClient::uploadAssignment(const std::optional<QString>& filePath,
                                      const FormFields& fields) const {
    QList<FormPart> parts = textParts(fields);
    if (filePath) {
        parts.append(FormPart::file(QStringLiteral("submissions_file"), *filePath));
    }
    return upload(AppSettings::instance().portalAddress(QLatin1String(Endpoints::assignmentSubmit)),
                  parts);
}

DioReply* DioClient::sendMessageWithOptionalFile(const std::optional<QString>& filePath,
                                                 const FormFields& fields) const {
    QList<FormPart> parts;
    if (filePath) {
        parts.append(FormPart::file(QStringLiteral("attachment_file"), *filePath));
    }
    parts.append(textParts(fields));
    return upload(AppSettings::instance().portalAddress(QLatin1String(Endpoints::contactSubmit)),
                  parts);
}

} // namespace qemi
