/*
 * Defines the logging category that the web sources share.
 */
#include "app/common/web/web_logging.h"

Q_LOGGING_CATEGORY(lcCommonWeb, "qemi.web")
