/*
 * Builds the assignment requests; each call asks address() anew, so it uses the base address set
 * at that time.
 */
#include "app/common/rest/api/assignment_api.h"

#include "app/common/rest/api/api_address.h"
#include "app/common/rest/dio_client.h"
#include "app/common/rest/endpoints.h"

namespace qemi::api {

DioReply* getAssignments() {
    return DioClient().get(address(Endpoints::assignment));
}

DioReply* submitAssignment(const std::optional<QString>& filePath, const FormFields& fields) {
    QList<FormPart> parts = fieldParts(fields);
    // Without a file no part is added at all, rather than an empty one; the text fields are sent
    // either way.
    if (filePath) {
        parts.append(FormPart::file(QStringLiteral("submissions_file"), *filePath));
    }
    return DioClient().upload(address(Endpoints::assignmentSubmit), parts);
}

} // namespace qemi::api
