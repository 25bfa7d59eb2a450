#pragma once

// Identifiers of the data the local portal starts with, for tests that name them.
namespace PortalSeed {

inline constexpr int studentId = 1207;
inline constexpr int batchId = 12;
inline constexpr const char* batchIdText = "12";
inline constexpr const char* studentName = "Ayesha Khan";
inline constexpr const char* studentEmail = "ayesha.khan@student.qemi.example";
inline constexpr const char* profileImageName = "student-1207.png";

// Course categories: 31 and 32 carry the batch, 33 has a null batch, 34 holds no lectures.
inline constexpr int categoryGettingStarted = 31;
inline constexpr int categoryHtmlCss = 32;
inline constexpr int categoryJavaScript = 33;
inline constexpr int categoryWorkshop = 34;

// Lectures: 501 is the 720p lecture with a description and notes; 502 has a description and no
// notes (null); 503 has neither (null description, empty notes folder).
inline constexpr int videoWelcomeLecture = 501;
inline constexpr int videoToolsSetup = 502;
inline constexpr int videoPortalTour = 503;

// Quizzes, by the status the list shows for them.
inline constexpr int quizOpen = 101;           // Not Submitted, 10 minutes, 4 questions
inline constexpr int quizOpenOneMinute = 102;  // Not Submitted, 1 minute, 3 questions
inline constexpr int quizPassed = 103;         // Submitted, marked "pass", due date passed
inline constexpr int quizFailed = 104;         // Submitted, marked "fail"
inline constexpr int quizExpiredByDate = 105;  // Expired: due date passed, no result
inline constexpr int quizNoAttemptsLeft = 106; // Expired: attempts_left 0
inline constexpr int quizAwaitingMarks = 107;  // submitted, no result yet
inline constexpr int quizMarkedNoNumber = 108; // Submitted, result without a number

// Assignments.
inline constexpr int assignmentOpen = 201;            // open, result null
inline constexpr int assignmentOpenNoResultKey = 202; // open, no "result" key at all
inline constexpr int assignmentAwaitingMarks = 203;   // submitted, result null
inline constexpr int assignmentRejectedOpen = 204;    // rejected, due later: can be sent again
inline constexpr int assignmentRejectedClosed = 205;  // rejected, due date passed
inline constexpr int assignmentApproved = 206;        // submitted, result "pass", status Approved
inline constexpr int assignmentFailed = 207;          // submitted, result "fail", status Pending

inline constexpr int chatThreadId = 77;

} // namespace PortalSeed
