#pragma once

#include "app/core/navigator.h"

#include <QList>

namespace qemi {

namespace VideosRoutes {
// The video screen and the lecture lists, opened in the home screen's navigator.
QList<RouteDef> homePages();
} // namespace VideosRoutes

} // namespace qemi
