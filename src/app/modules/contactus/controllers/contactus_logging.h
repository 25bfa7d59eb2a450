#pragma once

#include <QLoggingCategory>

// The logging categories of the contact thread, defined in contactus_logging.cpp.
Q_DECLARE_LOGGING_CATEGORY(lcContactUs) // "qemi.contactus"
