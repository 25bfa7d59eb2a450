#include "app/common/rest/api/profile_api.h"

#include "app/common/rest/api/api_address.h"
#include "app/common/rest/dio_client.h"
#include "app/common/rest/endpoints.h"

namespace qemi::api {

DioReply* getProfile() {
    return DioClient().get(address(Endpoints::profile));
}

DioReply* uploadProfileImage(const QString& filePath) {
    return DioClient().uploadFile(address(Endpoints::profileImage), QStringLiteral("profile_image"),
                                  filePath);
}

} // namespace qemi::api
