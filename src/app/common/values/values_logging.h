#pragma once

#include <QLoggingCategory>

// The logging categories of the theme, defined in values_logging.cpp.
Q_DECLARE_LOGGING_CATEGORY(lcTheme) // "qemi.theme"
