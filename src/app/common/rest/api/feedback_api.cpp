#include "app/common/rest/api/feedback_api.h"

#include "app/common/rest/api/api_address.h"
#include "app/common/rest/dio_client.h"
#include "app/common/rest/endpoints.h"

namespace qemi::api {

DioReply* submitFeedback(const QString& filePath, const FormFields& fields) {
    return DioClient().uploadFile(address(Endpoints::feedbackSubmit),
                                  QStringLiteral("attachment_file"), filePath, fields);
}

} // namespace qemi::api
