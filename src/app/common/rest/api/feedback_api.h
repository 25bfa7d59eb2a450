#pragma once

#include "app/common/rest/dio_reply.h"
#include "app/common/rest/request_body.h"

namespace qemi::api {

// POST /api/feedback/submit (multipart: the fields in order, "batch_id" and
// "feedback_message", then the file part "attachment_file"). Yields result().uploadStatus().
DioReply* submitFeedback(const QString& filePath, const FormFields& fields);

} // namespace qemi::api
