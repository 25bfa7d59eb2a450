/*
 * Filters the navigator's shared route signal down to one navigator and one route name, then runs
 * the caller's callback, returning the connection so it can be dropped early.
 */
#include "app/core/route_shown.h"

#include "app/core/navigator.h"

#include <QObject>

namespace qemi {

QMetaObject::Connection whenRouteShown(QObject* context, int navigatorId, const QString& route,
                                       std::function<void()> shown) {
    return QObject::connect(
        &Navigator::instance(), &Navigator::routeChanged, context,
        [navigatorId, route, shown = std::move(shown)](int id, const QString& name) {
            // routeChanged reports every navigator's changes, so both id and name must match.
            if (id == navigatorId && name == route) {
                shown();
            }
        });
}

} // namespace qemi
