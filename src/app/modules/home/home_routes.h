#pragma once

#include "../../core/navigator.h"

namespace qemi {

// The home screen's nested navigator: id 1, first page "/homeSubView". Its generator resolves
// every name itself; a name it does not know shows the profile page.
namespace HomeRoutes {
inline constexpr int navigatorId = 1;
RouteDef generate(const QString& name);
void install();
void uninstall();
} // namespace HomeRoutes

} // namespace qemi
