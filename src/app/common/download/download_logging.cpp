/*
 * Defines the download logging category once for the whole program.
 */
#include "app/common/download/download_logging.h"

Q_LOGGING_CATEGORY(lcDownload, "qemi.download")
