#pragma once

#include <QLoggingCategory>

// The logging categories of the profile, defined in profile_logging.cpp.
Q_DECLARE_LOGGING_CATEGORY(lcProfile) // "qemi.profile"
