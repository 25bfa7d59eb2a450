#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

namespace qemi {

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

// The header set that every API request carries, in this order:
//   Accept         application/json                    always
//   Content-Type   application/json                    always (multipart bodies use their own)
//   Authorization  "Bearer " + the stored token        only with a stored, non-empty token
//   Hardware-Id    DeviceInfo::getHardwareId()         under the same condition
class Header {
public:
    // Reads the stored token and the device identity (the identity is read on every call, also
    // when no token is stored). Throws std::runtime_error when the identity cannot be read.
    static HeaderList getSecureHeader();
};

} // namespace qemi
