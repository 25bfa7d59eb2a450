/*
 * Messages logged under lcPortal can be filtered by the name qemi.portal.
 */
#include "portal_logging.h"

Q_LOGGING_CATEGORY(lcPortal, "qemi.portal")
