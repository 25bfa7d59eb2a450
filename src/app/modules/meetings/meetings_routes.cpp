/*
 * Builds the route definition that joins a route name, a QML page and a registry resolver for the
 * controller the page works with.
 */
#include "app/modules/meetings/meetings_routes.h"

#include "app/core/registry.h"
#include "app/core/route_names.h"
#include "app/modules/meetings/controllers/meeting_controller.h"

namespace qemi::MeetingsRoutes {

RouteDef meetingPage() {
    return {QString::fromLatin1(Routes::meetingView),
            qmlPage("modules/meetings/views/JoinMeeting.qml"), nullptr, QStringLiteral("default"),
            Registry::resolver<MeetingController>()};
}

} // namespace qemi::MeetingsRoutes
