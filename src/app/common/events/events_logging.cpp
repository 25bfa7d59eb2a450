/*
 * Defines the lcEvents category that the header declares, so it links once.
 */
#include "app/common/events/events_logging.h"

Q_LOGGING_CATEGORY(lcEvents, "qemi.events")
