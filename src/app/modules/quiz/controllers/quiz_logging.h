#pragma once

#include <QLoggingCategory>

// The logging categories of quizzes, defined in quiz_logging.cpp.
Q_DECLARE_LOGGING_CATEGORY(lcQuiz) // "qemi.quiz"
