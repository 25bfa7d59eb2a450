/*
 * Defines the log category of the documents code, which logging rules can filter by name.
 */
#include "app/modules/documents/controllers/documents_logging.h"

Q_LOGGING_CATEGORY(lcDocuments, "qemi.documents")
