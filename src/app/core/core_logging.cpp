/*
 * Gives the two logging categories declared in the header their one definition.
 */
#include "app/core/core_logging.h"

Q_LOGGING_CATEGORY(lcRegistry, "qemi.registry")
Q_LOGGING_CATEGORY(lcNav, "qemi.navigator")
