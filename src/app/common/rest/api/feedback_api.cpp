#include "feedback_api.h"

#include "../dio_client.h"
#include "../endpoints.h"
#include "api_address.h"

namespace qemi::api {

DioReply* submitFeedback(const QString& filePath, const FormFields& fields) {
    return DioClient().uploadFile(address(Endpoints::feedbackSubmit),
                                  QStringLiteral("attachment_file"), filePath, fields);
}

} // namespace qemi::api
