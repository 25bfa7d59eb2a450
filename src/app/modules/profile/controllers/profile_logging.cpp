/*
 * Holds the definition behind the header's declaration of the profile log category.
 */
#include "app/modules/profile/controllers/profile_logging.h"

Q_LOGGING_CATEGORY(lcProfile, "qemi.profile")
