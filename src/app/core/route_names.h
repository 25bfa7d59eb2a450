/*
 * Holds the texts by which routes are defined and opened, so that both sides use the same
 * spelling. Navigator compares names exactly, including the leading slash and letter case; a name
 * it cannot resolve is logged and opens nothing.
 */
#pragma once

namespace qemi {

// Route names, and the home screen's nested navigator in which the sections open.
namespace Routes {
// Must differ from 0, which Navigator looks up in its route table; names opened with this id go to
// the generator registered under 1.
inline constexpr int homeNavigator = 1;

// These are plain character pointers: comparing two with == compares addresses, so convert one to
// QString to compare text.
inline constexpr const char* home = "/home";
inline constexpr const char* loginView = "/loginView";
inline constexpr const char* meetingView = "/meetingView";
inline constexpr const char* landingView = "/landingView";
inline constexpr const char* loginInApp = "/loginInApp";
inline constexpr const char* loginWebView = "/loginWebView";
inline constexpr const char* viewPdf = "/viewPdf";
inline constexpr const char* loadCourseNotes = "/loadCourseNotes";

inline constexpr const char* homeSubView = "/homeSubView";
inline constexpr const char* profileSubView = "/profileSubView";
inline constexpr const char* videosSubView = "/videosSubView";
inline constexpr const char* quizSubView = "/quizSubView";
inline constexpr const char* assignmentSubView = "/assignmentSubView";
inline constexpr const char* filesSubView = "/filesSubView";
inline constexpr const char* aboutSubView = "/aboutSubView";
inline constexpr const char* feedbackSubView = "/feedbackSubView";
inline constexpr const char* contactusSubView = "/contactusSubView";
inline constexpr const char* courseVideoList = "/courseVideoList";
inline constexpr const char* dynamicOptions = "/dynamicOptions";
inline constexpr const char* mobileSearchView = "/mobileSearchView";
inline constexpr const char* courseNotes = "/courseNotes";
inline constexpr const char* certificateView = "/certificateView";
inline constexpr const char* attemptQuiz = "/attemptQuiz";
} // namespace Routes

} // namespace qemi
