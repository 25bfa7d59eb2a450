#include "app/common/values/values_logging.h"

Q_LOGGING_CATEGORY(lcTheme, "qemi.theme")
