/*
 * Builds the feedback upload.
 */
#include "app/common/rest/api/feedback_api.h"

#include "app/common/rest/api/api_address.h"
#include "app/common/rest/dio_client.h"
#include "app/common/rest/endpoints.h"

namespace qemi::api {

DioReply* submitFeedback(const QString& filePath, const FormFields& fields) {
    QList<FormPart> parts = fieldParts(fields);
    // The path is not optional here, so the file part is appended on every call, after the text
    // fields.
    parts.append(FormPart::file(QStringLiteral("attachment_file"), filePath));
    return DioClient().upload(address(Endpoints::feedbackSubmit), parts);
}

} // namespace qemi::api
