/*
 * Defines the logging category that the contact-us controller writes to.
 */
#include "app/modules/contactus/controllers/contactus_logging.h"

Q_LOGGING_CATEGORY(lcContactUs, "qemi.contactus")
