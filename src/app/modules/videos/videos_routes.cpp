/*
 * Builds the route definitions for the two lecture pages, which differ only in route name and QML
 * file.
 */
#include "app/modules/videos/videos_routes.h"

#include "app/core/registry.h"
#include "app/core/route_names.h"
#include "app/modules/videos/controllers/video_catalogue_controller.h"

namespace qemi::VideosRoutes {

QList<RouteDef> homePages() {
    const QString fade = QStringLiteral("fade");
    // Both entries get this one resolver, so either page reaches its controller through the
    // registry.
    const auto catalogue = Registry::resolver<VideoCatalogueController>();
    return {
        {QString::fromLatin1(Routes::videosSubView),
         qmlPage("modules/videos/views/VideoSubView.qml"), nullptr, fade, catalogue},
        {QString::fromLatin1(Routes::courseVideoList),
         qmlPage("modules/videos/views/CourseExpandableVideoScreen.qml"), nullptr, fade, catalogue},
    };
}

} // namespace qemi::VideosRoutes
