/*
 * Builds the route definition that joins the profile view's name, its QML page and a registry
 * resolver for the controller behind it.
 */
#include "app/modules/profile/profile_routes.h"

#include "app/core/registry.h"
#include "app/core/route_names.h"
#include "app/modules/profile/controllers/profile_controller.h"

namespace qemi::ProfileRoutes {

RouteDef profilePage() {
    return {QString::fromLatin1(Routes::profileSubView),
            qmlPage("modules/profile/views/ProfileSubView.qml"), nullptr, QStringLiteral("fade"),
            Registry::resolver<ProfileController>()};
}

} // namespace qemi::ProfileRoutes
