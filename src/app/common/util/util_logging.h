#pragma once

#include <QLoggingCategory>

// The logging categories of settings, sign-in links, the video library and utilities, defined in
// util_logging.cpp.
Q_DECLARE_LOGGING_CATEGORY(lcSettings) // "qemi.settings"
Q_DECLARE_LOGGING_CATEGORY(lcLinks)    // "qemi.links"
Q_DECLARE_LOGGING_CATEGORY(lcMedia)    // "qemi.media"
Q_DECLARE_LOGGING_CATEGORY(lcUtils)    // "qemi.utils"
