#pragma once

#include <QLoggingCategory>

// The logging categories of feedback, defined in feedback_logging.cpp.
Q_DECLARE_LOGGING_CATEGORY(lcFeedback) // "qemi.feedback"
