/*
 * Defines the logging category whose messages appear under the name qemi.player.
 */
#include "app/modules/videos/player/player_logging.h"

namespace qemi {

Q_LOGGING_CATEGORY(lcPlayer, "qemi.player")

} // namespace qemi
