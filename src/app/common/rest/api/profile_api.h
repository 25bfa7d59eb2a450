#pragma once

#include "app/common/rest/dio_reply.h"

namespace qemi::api {

// GET /api/profile: the student's profile record.
DioReply* getProfile();
// POST /api/users/profileimage: the picture as the file part "profile_image", nothing else.
// Yields result().uploadStatus().
DioReply* uploadProfileImage(const QString& filePath);

} // namespace qemi::api
