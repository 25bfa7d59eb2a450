#pragma once

#include "app/common/rest/api_result.h"

#include <QByteArray>

namespace qemi {

// Whether a Content-Type names JSON: application/json or application/<anything>+json, in any
// case, parameters ignored.
bool isJsonType(const QByteArray& contentType);

// What an answer that arrived whole yields: its status, content type and body turned into the
// result the callers see. A JSON content type decodes the body (an empty or blank body gives a
// null value), except for a successful raw-bytes request; a status outside 200-299 is
// BadResponse, a successful JSON answer that does not decode is Decode. Redirects and transport
// failures are the request's own affair and never reach this.
ApiResult decodeAnswer(int status, const QByteArray& contentType, QByteArray body, bool rawBytes);

} // namespace qemi
