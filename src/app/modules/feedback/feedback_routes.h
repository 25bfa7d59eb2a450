#pragma once

#include "app/core/navigator.h"

#include <QList>

namespace qemi {

namespace FeedbackRoutes {
// The feedback page, opened in the home screen's navigator.
QList<RouteDef> homePages();
} // namespace FeedbackRoutes

} // namespace qemi
