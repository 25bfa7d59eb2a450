#pragma once

#include <QLoggingCategory>

// The logging categories of the API client and every request made through the network stack,
// defined in rest_logging.cpp.
Q_DECLARE_LOGGING_CATEGORY(lcNet) // "qemi.rest"
