/*
 * Defines the lcLanding category, whose messages carry the name "qemi.landing".
 */
#include "app/modules/landing/controllers/landing_logging.h"

Q_LOGGING_CATEGORY(lcLanding, "qemi.landing")
