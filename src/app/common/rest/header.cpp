/*
 * Builds the headers of an API request from the stored token and the device identity.
 */
#include "app/common/rest/header.h"

#include "app/common/util/device_info.h"
#include "app/common/util/utils.h"

namespace qemi {

HeaderList Header::getSecureHeader() {
    const std::optional<QString> token = Utils::getUserToken();
    const QString hardwareId = DeviceInfo::getHardwareId();
    HeaderList headers{{QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json")},
                       {QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")}};
    // An empty stored token counts as none, so a bare "Bearer " is not sent; both credential
    // headers are added together or not at all.
    if (token && !token->isEmpty()) {
        headers.append({QByteArrayLiteral("Authorization"), "Bearer " + token->toUtf8()});
        headers.append({QByteArrayLiteral("Hardware-Id"), hardwareId.toUtf8()});
    }
    return headers;
}

} // namespace qemi
