/*
 * Defines the logging category under which the search code's messages are filtered.
 */
#include "app/common/search/search_logging.h"

Q_LOGGING_CATEGORY(lcSearch, "qemi.search")
