#pragma once

#include <QLoggingCategory>

// The logging categories of the web profile and the qemi: scheme, defined in web_logging.cpp.
Q_DECLARE_LOGGING_CATEGORY(lcCommonWeb) // "qemi.web"
