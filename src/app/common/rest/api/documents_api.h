#pragma once

#include "app/common/rest/dio_reply.h"

namespace qemi::api {

// GET /api/document/files: the course notes.
DioReply* getCourseNotes();
// GET /api/users/files: the student's own files.
DioReply* getUserFiles();
// GET /api/users/files/download?token=<download token>: the file's bytes in result().body.
DioReply* downloadUserFile(const QString& downloadToken);
// GET /api/users/certificates: the student's certificates.
DioReply* getCertificates();

} // namespace qemi::api
