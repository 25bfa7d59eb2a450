#pragma once

#include <QLoggingCategory>

// The logging categories of the application's event bus, defined in events_logging.cpp.
Q_DECLARE_LOGGING_CATEGORY(lcEvents) // "qemi.events"
