#include "app/common/rest/api/contact_api.h"

#include "app/common/rest/api/api_address.h"
#include "app/common/rest/dio_client.h"
#include "app/common/rest/endpoints.h"

namespace qemi::api {

DioReply* getMessages() {
    return DioClient().get(address(Endpoints::contactShowMessage));
}

DioReply* sendMessage(const std::optional<QString>& filePath, const FormFields& fields) {
    return DioClient().sendMessageWithOptionalFile(filePath, fields);
}

} // namespace qemi::api
