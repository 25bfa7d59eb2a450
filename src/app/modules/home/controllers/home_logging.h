#pragma once

#include <QLoggingCategory>

// The logging categories of the home frame, defined in home_logging.cpp.
Q_DECLARE_LOGGING_CATEGORY(lcHome) // "qemi.home"
