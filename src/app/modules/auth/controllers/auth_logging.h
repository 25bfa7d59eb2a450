#pragma once

#include <QLoggingCategory>

// The logging categories of sign-in, defined in auth_logging.cpp.
Q_DECLARE_LOGGING_CATEGORY(lcAuth) // "qemi.auth"
