#pragma once

#include <QLoggingCategory>

// The logging categories of the program's start and window, defined in app_logging.cpp.
Q_DECLARE_LOGGING_CATEGORY(lcApp)     // "qemi.app"
Q_DECLARE_LOGGING_CATEGORY(lcStartup) // "qemi.startup"
