#pragma once

#include "app/core/navigator.h"
#include "app/core/route_names.h"

#include <QList>

namespace qemi {

// The home screen's nested navigator: id 1, first page "/homeSubView". It resolves names from
// one table that the sections give it; a name it does not know shows the fallback page (the
// profile page).
namespace HomeRoutes {
inline constexpr int navigatorId = Routes::homeNavigator;
// The table and the page shown for unknown names.
void setTable(const QList<RouteDef>& routes, const RouteDef& fallback);
const QList<RouteDef>& table();
RouteDef generate(const QString& name);
void install();
void uninstall();
// The home section's own pages: the home page, About, Discover, the mobile search and the calm
// placeholders of sections that come later.
QList<RouteDef> homePages();
} // namespace HomeRoutes

} // namespace qemi
