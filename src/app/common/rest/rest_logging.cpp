/*
 * Defines the logging category that the including files share.
 */
#include "app/common/rest/rest_logging.h"

Q_LOGGING_CATEGORY(lcNet, "qemi.rest")
