/*
 * Holds the definition behind the header's declaration of the meetings log category.
 */
#include "app/modules/meetings/controllers/meetings_logging.h"

Q_LOGGING_CATEGORY(lcMeetings, "qemi.meetings")
