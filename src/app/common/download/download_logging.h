#pragma once

#include <QLoggingCategory>

// The logging categories of downloads and the save rule, defined in download_logging.cpp.
Q_DECLARE_LOGGING_CATEGORY(lcDownload) // "qemi.download"
