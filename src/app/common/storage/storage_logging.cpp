/*
 * Gives the storage logging categories their single definition and runtime filter names.
 */
#include "app/common/storage/storage_logging.h"

Q_LOGGING_CATEGORY(lcStorage, "qemi.storage")
Q_LOGGING_CATEGORY(lcTokenFile, "qemi.storage.file")
