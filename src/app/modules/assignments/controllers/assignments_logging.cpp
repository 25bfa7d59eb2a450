/*
 * Defines the logging category that the assignments code shares through its header.
 */
#include "app/modules/assignments/controllers/assignments_logging.h"

Q_LOGGING_CATEGORY(lcAssignments, "qemi.assignments")
