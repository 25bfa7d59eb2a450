#pragma once

#include <QLoggingCategory>

// The logging categories of online classes, defined in meetings_logging.cpp.
Q_DECLARE_LOGGING_CATEGORY(lcMeetings) // "qemi.meetings"
