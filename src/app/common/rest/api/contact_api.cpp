/*
 * Builds the requests of the contact thread, one reading it and one uploading to it.
 */
#include "app/common/rest/api/contact_api.h"

#include "app/common/rest/api/api_address.h"
#include "app/common/rest/dio_client.h"
#include "app/common/rest/endpoints.h"

namespace qemi::api {

DioReply* getMessages() {
    return DioClient().get(address(Endpoints::contactShowMessage));
}

DioReply* sendMessage(const std::optional<QString>& filePath, const FormFields& fields) {
    QList<FormPart> parts;
    // The file goes in ahead of the fields, the reverse of submitAssignment(), so the order of the
    // two appends matters.
    if (filePath) {
        parts.append(FormPart::file(QStringLiteral("attachment_file"), *filePath));
    }
    parts.append(fieldParts(fields));
    return DioClient().upload(address(Endpoints::contactSubmit), parts);
}

} // namespace qemi::api
