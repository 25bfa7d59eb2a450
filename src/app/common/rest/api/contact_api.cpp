#include "contact_api.h"

#include "../dio_client.h"
#include "../endpoints.h"
#include "api_address.h"

namespace qemi::api {

DioReply* getMessages() {
    return DioClient().get(address(Endpoints::contactShowMessage));
}

DioReply* sendMessage(const std::optional<QString>& filePath, const FormFields& fields) {
    return DioClient().sendMessageWithOptionalFile(filePath, fields);
}

} // namespace qemi::api
