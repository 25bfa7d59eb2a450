/*
 * Keeps the home navigator's route table and answers its lookups. setTable stores the routes and
 * the fallback, install hands generate to the Navigator under navigatorId, and generate reads
 * whatever table is stored at the time of the lookup. homePages only builds a list; its pages can
 * be found once a caller passes them to setTable.
 */
#include "app/modules/home/home_routes.h"

#include "app/core/registry.h"
#include "app/core/route_names.h"
#include "app/modules/home/bindings/about_binding.h"
#include "app/modules/home/controllers/home_controller.h"

namespace qemi::HomeRoutes {

namespace {

struct Table {
    QList<RouteDef> routes;
    RouteDef fallback;
};

Table& homeTable() {
    static Table t;
    return t;
}

// The joined path is a temporary that lives until the full expression ends, so its pointer is
// valid only during the qmlPage call.
QUrl subView(const char* file) {
    return qmlPage((QByteArrayLiteral("modules/home/views/sub_views/") + file).constData());
}

} // namespace

void setTable(const QList<RouteDef>& routes, const RouteDef& fallback) {
    homeTable() = {routes, fallback};
}

const QList<RouteDef>& table() {
    return homeTable().routes;
}

RouteDef generate(const QString& name) {
    for (const RouteDef& r : homeTable().routes) {
        if (r.name == name) {
            return r;
        }
    }
    // Works on a copy: an unknown "/x" yields the fallback's page under the name "/x", and the
    // stored fallback stays unchanged.
    RouteDef fallback = homeTable().fallback;
    fallback.name = name;
    return fallback;
}

void install() {
    Navigator::instance().setGenerator(navigatorId, &generate);
}

void uninstall() {
    Navigator::instance().dropNavigator(navigatorId);
    Navigator::instance().removeGenerator(navigatorId);
}

QList<RouteDef> homePages() {
    const QString fade = QStringLiteral("fade");
    const auto home = Registry::resolver<HomeController>();
    QList<RouteDef> pages{
        {QString::fromLatin1(Routes::homeSubView), subView("HomeSubView.qml"), nullptr, fade, home},
        {QString::fromLatin1(Routes::aboutSubView), subView("AboutUsSubView.qml"),
         &AboutBinding::dependencies, fade, Registry::resolver<AboutUsController>()},
        {QString::fromLatin1(Routes::dynamicOptions), subView("DynamicOptionsSubView.qml"), nullptr,
         fade, home},
        {QString::fromLatin1(Routes::mobileSearchView),
         qmlPage("modules/home/views/MobileSearchView.qml"), nullptr, fade, home},
    };
    return pages;
}

} // namespace qemi::HomeRoutes
