#pragma once

#include "app/core/navigator.h"

#include <QList>

namespace qemi {

namespace DocumentsRoutes {
// The files, course-notes and certificate pages, opened in the home screen's navigator.
QList<RouteDef> homePages();
// The full-window viewers of a course-notes document: "/viewPdf" and "/loadCourseNotes".
QList<RouteDef> viewerPages();
} // namespace DocumentsRoutes

} // namespace qemi
