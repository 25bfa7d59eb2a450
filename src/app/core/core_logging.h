#pragma once

#include <QLoggingCategory>

// The logging categories of the registry and the navigator, defined in core_logging.cpp.
Q_DECLARE_LOGGING_CATEGORY(lcRegistry) // "qemi.registry"
Q_DECLARE_LOGGING_CATEGORY(lcNav)      // "qemi.navigator"
