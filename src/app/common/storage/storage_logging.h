#pragma once

#include <QLoggingCategory>

// The logging categories of the session token's store, defined in storage_logging.cpp.
Q_DECLARE_LOGGING_CATEGORY(lcStorage)   // "qemi.storage"
Q_DECLARE_LOGGING_CATEGORY(lcTokenFile) // "qemi.storage.file"
