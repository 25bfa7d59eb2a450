#pragma once

#include "app/common/rest/dio_reply.h"
#include "app/common/rest/request_body.h"

#include <QString>
#include <optional>

namespace qemi::api {

// GET /api/contact/showMessage: the message thread.
DioReply* getMessages();
// POST /api/contact/submit (multipart: "attachment_file" first when a file is given, then the
// fields in order, "message" and "type"). Yields result().uploadStatus().
DioReply* sendMessage(const std::optional<QString>& filePath, const FormFields& fields);

} // namespace qemi::api
