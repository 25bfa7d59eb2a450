/*
 * Defines the lcHome category, whose messages carry the name "qemi.home".
 */
#include "app/modules/home/controllers/home_logging.h"

Q_LOGGING_CATEGORY(lcHome, "qemi.home")
