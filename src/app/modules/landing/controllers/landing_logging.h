#pragma once

#include <QLoggingCategory>

// The logging categories of the landing screen, defined in landing_logging.cpp.
Q_DECLARE_LOGGING_CATEGORY(lcLanding) // "qemi.landing"
