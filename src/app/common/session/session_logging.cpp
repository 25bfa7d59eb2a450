/*
 * Defines the logging category under which the session code's messages are filtered.
 */
#include "app/common/session/session_logging.h"

Q_LOGGING_CATEGORY(lcSession, "qemi.session")
