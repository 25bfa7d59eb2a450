#include "app/common/util/util_logging.h"

Q_LOGGING_CATEGORY(lcSettings, "qemi.settings")
Q_LOGGING_CATEGORY(lcLinks, "qemi.links")
Q_LOGGING_CATEGORY(lcMedia, "qemi.media")
Q_LOGGING_CATEGORY(lcUtils, "qemi.utils")
