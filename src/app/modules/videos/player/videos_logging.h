#pragma once

#include <QLoggingCategory>

// The logging categories of the lecture catalogue and the player, defined in videos_logging.cpp.
Q_DECLARE_LOGGING_CATEGORY(lcCatalogue) // "qemi.videos"
Q_DECLARE_LOGGING_CATEGORY(lcPlayer)    // "qemi.player"
