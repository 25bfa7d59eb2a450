/*
 * Defines the category under which an unknown watermark host is logged.
 */
#include "app/modules/widgets/widgets_logging.h"

Q_LOGGING_CATEGORY(lcWatermark, "qemi.watermark")
