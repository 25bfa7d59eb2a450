#pragma once

namespace qemi {

// Every path of the portal's JSON API, each written once. An address is the portal's base
// address followed by one of these (AppSettings::portalAddress); the functions in api/ send them.
namespace Endpoints {
inline constexpr const char* profile = "/api/profile";
inline constexpr const char* categories = "/api/categories";
inline constexpr const char* categoryWiseVideos = "/api/categoryWise/Videos";
inline constexpr const char* courseProgress = "/api/course/progress";
inline constexpr const char* quiz = "/api/quiz";
inline constexpr const char* quizDetails = "/api/quiz/details";
inline constexpr const char* quizSubmit = "/api/quiz/submit";
inline constexpr const char* assignment = "/api/assignment";
inline constexpr const char* assignmentSubmit = "/api/assignment/submit";
inline constexpr const char* contactShowMessage = "/api/contact/showMessage";
inline constexpr const char* contactSubmit = "/api/contact/submit";
inline constexpr const char* documentFiles = "/api/document/files";
inline constexpr const char* userFiles = "/api/users/files";
inline constexpr const char* userFilesDownload = "/api/users/files/download";
inline constexpr const char* userCertificates = "/api/users/certificates";
inline constexpr const char* feedbackSubmit = "/api/feedback/submit";
inline constexpr const char* profileImage = "/api/users/profileimage";
} // namespace Endpoints

} // namespace qemi
