#pragma once

#include <QLoggingCategory>

// The logging categories of assignments, defined in assignments_logging.cpp.
Q_DECLARE_LOGGING_CATEGORY(lcAssignments) // "qemi.assignments"
