/*
 * Lets QML register the office viewer's scripts through a singleton, without a
 * CourseNotesController. The constructor is private, so the QML engine obtains the object from
 * create.
 */
#include "app/modules/documents/controllers/document_page_setup.h"

#include "app/modules/documents/controllers/office_viewer.h"

namespace qemi {

DocumentPageSetup* DocumentPageSetup::create(QQmlEngine*, QJSEngine*) {
    return new DocumentPageSetup;
}

bool DocumentPageSetup::registerScripts(QObject* webView, const QString& documentType) const {
    return OfficeViewer::registerScripts(webView, documentType);
}

} // namespace qemi
