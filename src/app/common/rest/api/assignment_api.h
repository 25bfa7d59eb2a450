#pragma once

#include "app/common/rest/dio_reply.h"
#include "app/common/rest/request_body.h"

#include <optional>

namespace qemi::api {

// GET /api/assignment: the assignment list.
DioReply* getAssignments();
// POST /api/assignment/submit (multipart: the fields in order, then "submissions_file" when a
// file is given). See DioClient::uploadAssignment for the result.
DioReply* submitAssignment(const std::optional<QString>& filePath, const FormFields& fields);

} // namespace qemi::api
