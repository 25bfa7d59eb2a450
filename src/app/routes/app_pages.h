#pragma once

#include "app/core/navigator.h"

#include <QList>

namespace qemi {

// The program's route tables, put together from the routes each feature module declares.
class AppPages {
public:
    // The eight top-level routes, in table order.
    static const QList<RouteDef>& routes();
    // The home screen navigator's table: every section's pages.
    static QList<RouteDef> homeRoutes();
    // Gives the navigators their tables: the top-level one and the home screen's.
    static void install();
    // The page shown for a route whose screen is not part of this build yet.
    static QUrl placeholderPage();
};

} // namespace qemi
