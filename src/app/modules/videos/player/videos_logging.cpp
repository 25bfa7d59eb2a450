/*
 * Defines the two logging categories that the header declares.
 */
#include "app/modules/videos/player/videos_logging.h"

Q_LOGGING_CATEGORY(lcCatalogue, "qemi.videos")
Q_LOGGING_CATEGORY(lcPlayer, "qemi.player")
