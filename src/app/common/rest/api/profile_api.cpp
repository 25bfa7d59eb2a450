#include "profile_api.h"

#include "../dio_client.h"
#include "../endpoints.h"
#include "api_address.h"

namespace qemi::api {

DioReply* getProfile() {
    return DioClient().get(address(Endpoints::profile));
}

DioReply* uploadProfileImage(const QString& filePath) {
    return DioClient().uploadFile(address(Endpoints::profileImage), QStringLiteral("profile_image"),
                                  filePath);
}

} // namespace qemi::api
