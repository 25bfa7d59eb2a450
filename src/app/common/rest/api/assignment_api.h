#pragma once

#include "app/common/rest/dio_reply.h"
#include "app/common/rest/request_body.h"

#include <QString>
#include <optional>

namespace qemi::api {

// GET /api/assignment: the assignment list.
DioReply* getAssignments();
// POST /api/assignment/submit (multipart: the fields in order, then "submissions_file" when a
// file is given). When ok(), result().data is the portal's answer; otherwise
// result().uploadStatus() is 400.
DioReply* submitAssignment(const std::optional<QString>& filePath, const FormFields& fields);

} // namespace qemi::api
