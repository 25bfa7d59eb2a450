#pragma once

#include "app/core/navigator.h"

namespace qemi {

namespace ProfileRoutes {
// The profile page, opened in the home screen's navigator; it also shows for every name that
// navigator does not know.
RouteDef profilePage();
} // namespace ProfileRoutes

} // namespace qemi
