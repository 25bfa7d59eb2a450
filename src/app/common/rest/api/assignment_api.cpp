#include "app/common/rest/api/assignment_api.h"

#include "app/common/rest/api/api_address.h"
#include "app/common/rest/dio_client.h"
#include "app/common/rest/endpoints.h"

namespace qemi::api {

DioReply* getAssignments() {
    return DioClient().get(address(Endpoints::assignment));
}

DioReply* submitAssignment(const std::optional<QString>& filePath, const FormFields& fields) {
    return DioClient().uploadAssignment(filePath, fields);
}

} // namespace qemi::api
