#pragma once

#include "app/core/navigator.h"

#include <QList>

namespace qemi {

namespace ContactUsRoutes {
// The contact-us page, opened in the home screen's navigator; it registers the contact-us
// controller unless one is registered already.
QList<RouteDef> homePages();
} // namespace ContactUsRoutes

} // namespace qemi
