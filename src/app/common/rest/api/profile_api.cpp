/*
 * Builds the profile requests, a plain read and a picture upload.
 */
#include "app/common/rest/api/profile_api.h"

#include "app/common/rest/api/api_address.h"
#include "app/common/rest/dio_client.h"
#include "app/common/rest/endpoints.h"

namespace qemi::api {

DioReply* getProfile() {
    return DioClient().get(address(Endpoints::profile));
}

DioReply* uploadProfileImage(const QString& filePath) {
    // The braces make a list of one part; no text fields go with the picture.
    return DioClient().upload(address(Endpoints::profileImage),
                              {FormPart::file(QStringLiteral("profile_image"), filePath)});
}

} // namespace qemi::api
