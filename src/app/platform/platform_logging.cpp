/*
 * Gives each logging category its one definition and the name by which filter rules, such as
 * "qemi.print.debug=false", switch its messages on or off.
 */
#include "app/platform/platform_logging.h"

Q_LOGGING_CATEGORY(lcInstance, "qemi.instance")
Q_LOGGING_CATEGORY(lcFileDialog, "qemi.filedialog")
Q_LOGGING_CATEGORY(lcGraphics, "qemi.graphics")
Q_LOGGING_CATEGORY(lcFilePicker, "qemi.filepicker")
Q_LOGGING_CATEGORY(lcScheme, "qemi.scheme")
Q_LOGGING_CATEGORY(lcUpdater, "qemi.updater")
Q_LOGGING_CATEGORY(lcNotify, "qemi.notify")
Q_LOGGING_CATEGORY(lcDesktop, "qemi.desktop")
Q_LOGGING_CATEGORY(lcPrint, "qemi.print")
Q_LOGGING_CATEGORY(lcPageProcess, "qemi.pageprocess")
