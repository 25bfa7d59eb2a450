/*
 * Defines the logging category that the sign-in code shares through its header.
 */
#include "app/modules/auth/controllers/auth_logging.h"

Q_LOGGING_CATEGORY(lcAuth, "qemi.auth")
