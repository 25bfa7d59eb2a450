#pragma once

#include <QLoggingCategory>

namespace qemi {

// The video players: libmpv's own messages and the player's opening results.
Q_DECLARE_LOGGING_CATEGORY(lcPlayer)

} // namespace qemi
