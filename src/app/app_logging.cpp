/*
 * Defines the start and window logging categories once for the whole program.
 */
#include "app/app_logging.h"

Q_LOGGING_CATEGORY(lcApp, "qemi.app")
Q_LOGGING_CATEGORY(lcStartup, "qemi.startup")
