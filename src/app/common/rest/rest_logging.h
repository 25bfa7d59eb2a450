#pragma once

#include <QLoggingCategory>

// The logging category of the API client ("qemi.rest"), defined in network_access.cpp.
Q_DECLARE_LOGGING_CATEGORY(lcNet)
