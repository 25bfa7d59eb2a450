#pragma once

#include "../core/navigator.h"

#include <QList>

namespace qemi {

// The route table of the window.
class AppPages {
public:
    // The eight top-level routes, in table order.
    static const QList<RouteDef>& routes();
    // The child routes of "/home", in order.
    static const QList<RouteDef>& homeChildRoutes();
    // The page shown for a route whose screen is not part of this build yet.
    static QUrl placeholderPage();
    static QUrl page(const char* relativePath);
};

} // namespace qemi
