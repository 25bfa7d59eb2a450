#pragma once

#include <QLoggingCategory>

// The logging categories of the platform layers (single instance, file dialog, graphics, link
// scheme, updates, saved files shown by the desktop, printing, pages in processes of their own),
// defined in platform_logging.cpp.
Q_DECLARE_LOGGING_CATEGORY(lcInstance)    // "qemi.instance"
Q_DECLARE_LOGGING_CATEGORY(lcFileDialog)  // "qemi.filedialog"
Q_DECLARE_LOGGING_CATEGORY(lcGraphics)    // "qemi.graphics"
Q_DECLARE_LOGGING_CATEGORY(lcFilePicker)  // "qemi.filepicker"
Q_DECLARE_LOGGING_CATEGORY(lcScheme)      // "qemi.scheme"
Q_DECLARE_LOGGING_CATEGORY(lcUpdater)     // "qemi.updater"
Q_DECLARE_LOGGING_CATEGORY(lcNotify)      // "qemi.notify"
Q_DECLARE_LOGGING_CATEGORY(lcDesktop)     // "qemi.desktop"
Q_DECLARE_LOGGING_CATEGORY(lcPrint)       // "qemi.print"
Q_DECLARE_LOGGING_CATEGORY(lcPageProcess) // "qemi.pageprocess"
