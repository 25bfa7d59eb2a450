#include "assignment_api.h"

#include "../dio_client.h"
#include "../endpoints.h"
#include "api_address.h"

namespace qemi::api {

DioReply* getAssignments() {
    return DioClient().get(address(Endpoints::assignment));
}

DioReply* submitAssignment(const std::optional<QString>& filePath, const FormFields& fields) {
    return DioClient().uploadAssignment(filePath, fields);
}

} // namespace qemi::api
