/*
 * Defines the logging category that the feedback code writes to.
 */
#include "app/modules/feedback/controllers/feedback_logging.h"

Q_LOGGING_CATEGORY(lcFeedback, "qemi.feedback")
