#pragma once

#include "app/core/navigator.h"

#include <QList>

namespace qemi {

namespace AssignmentsRoutes {
// The assignments page, opened in the home screen's navigator; it registers the assignment
// controller unless one is registered already.
QList<RouteDef> homePages();
} // namespace AssignmentsRoutes

} // namespace qemi
