#pragma once

#include <QLoggingCategory>

// The logging categories of files, course notes, certificates and the document viewers, defined in
// documents_logging.cpp.
Q_DECLARE_LOGGING_CATEGORY(lcDocuments) // "qemi.documents"
