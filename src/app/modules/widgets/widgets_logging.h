#pragma once

#include <QLoggingCategory>

// The logging categories of shared widgets, defined in widgets_logging.cpp.
Q_DECLARE_LOGGING_CATEGORY(lcWatermark) // "qemi.watermark"
