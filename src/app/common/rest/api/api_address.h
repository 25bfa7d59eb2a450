#pragma once

#include "app/common/util/app_settings.h"

namespace qemi::api {

// The portal's base address followed by an endpoint path.
inline QString address(const char* path) {
    return AppSettings::instance().portalAddress(QString::fromLatin1(path));
}

} // namespace qemi::api
