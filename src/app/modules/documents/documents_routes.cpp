/*
 * Builds the route tables for the document pages, tying a route name and QML page to a transition
 * name and a controller resolver. The home pages also carry the binding that belongs to their
 * controller.
 */
#include "app/modules/documents/documents_routes.h"

#include "app/core/route_names.h"
#include "app/modules/documents/bindings/documents_bindings.h"

namespace qemi::DocumentsRoutes {

QList<RouteDef> homePages() {
    const QString fade = QStringLiteral("fade");
    return {
        {QString::fromLatin1(Routes::filesSubView),
         qmlPage("modules/documents/views/FilesSubView.qml"), &FilesBinding::dependencies, fade,
         Registry::resolver<FilesController>()},
        {QString::fromLatin1(Routes::courseNotes),
         qmlPage("modules/documents/views/CoursesNotesSubView.qml"),
         &CourseNotesBinding::dependencies, fade, Registry::resolver<CourseNotesController>()},
        {QString::fromLatin1(Routes::certificateView),
         qmlPage("modules/documents/views/CertificateSubView.qml"),
         &CertificateBinding::dependencies, fade, Registry::resolver<CertificateController>()},
    };
}

QList<RouteDef> viewerPages() {
    const QString def = QStringLiteral("default");
    // Both viewers share this resolver and pass no binding of their own, so the
    // CourseNotesController they show has to be registered elsewhere before they open.
    const auto notes = Registry::resolver<CourseNotesController>();
    return {
        {QString::fromLatin1(Routes::viewPdf), qmlPage("modules/documents/views/ViewPdfWidget.qml"),
         nullptr, def, notes},
        {QString::fromLatin1(Routes::loadCourseNotes),
         qmlPage("modules/documents/views/LoadFilesWithWebview.qml"), nullptr, def, notes},
    };
}

} // namespace qemi::DocumentsRoutes
