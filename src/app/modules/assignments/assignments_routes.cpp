/*
 * Describes the assignments page for the home navigator: its QML view, the binding that provides
 * its controller, the "fade" setting and the resolver for that controller.
 */
#include "app/modules/assignments/assignments_routes.h"

#include "app/core/route_names.h"
#include "app/modules/assignments/bindings/assignment_binding.h"

namespace qemi::AssignmentsRoutes {

QList<RouteDef> homePages() {
    return {
        {QString::fromLatin1(Routes::assignmentSubView),
         qmlPage("modules/assignments/views/AssignmentSubView.qml"),
         &AssignmentBinding::registerController, QStringLiteral("fade"),
         Registry::resolver<AssignmentController>()},
    };
}

} // namespace qemi::AssignmentsRoutes
