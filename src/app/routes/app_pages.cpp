/*
 * Puts together two route tables, one for the top level and one for the home screen, from entries
 * written here and lists the feature modules supply; install() hands both over. The top-level
 * table is built once and kept, while the home table is built anew on each call.
 */
#include "app/routes/app_pages.h"

#include "app/core/registry.h"
#include "app/core/route_names.h"
#include "app/modules/assignments/assignments_routes.h"
#include "app/modules/auth/controllers/auth_controller.h"
#include "app/modules/contactus/contactus_routes.h"
#include "app/modules/documents/documents_routes.h"
#include "app/modules/feedback/feedback_routes.h"
#include "app/modules/home/controllers/home_controller.h"
#include "app/modules/home/home_routes.h"
#include "app/modules/landing/bindings/landing_binding.h"
#include "app/modules/meetings/meetings_routes.h"
#include "app/modules/profile/profile_routes.h"
#include "app/modules/quiz/quiz_routes.h"
#include "app/modules/videos/videos_routes.h"

namespace qemi {

QUrl AppPages::placeholderPage() {
    return qmlPage("modules/widgets/PlaceholderPage.qml");
}

const QList<RouteDef>& AppPages::routes() {
    // The lambda runs on the first call only; later calls return the same list, so the reference
    // stays valid.
    static const QList<RouteDef> table = [] {
        const QString slide = QStringLiteral("slideLeftToRight");
        const QString def = QStringLiteral("default");
        // One resolver is shared by the three login routes.
        const auto auth = Registry::resolver<AuthController>();
        QList<RouteDef> routes{
            {Routes::home, qmlPage("modules/home/views/HomeView.qml"), nullptr, slide,
             Registry::resolver<HomeController>()},
            {Routes::loginView, qmlPage("modules/auth/views/LoginView.qml"), nullptr, def, auth},
            MeetingsRoutes::meetingPage(),
            {Routes::landingView, qmlPage("modules/landing/views/LandingView.qml"),
             &LandingBinding::dependencies, def, Registry::resolver<LandingController>()},
            {Routes::loginInApp, qmlPage("modules/auth/views/InAppBrowserView.qml"), nullptr, def,
             auth},
            {Routes::loginWebView, qmlPage("modules/auth/views/LoginWebViewWindows.qml"), nullptr,
             def, auth},
        };
        routes.append(DocumentsRoutes::viewerPages());
        return routes;
    }();
    return table;
}

QList<RouteDef> AppPages::homeRoutes() {
    // In the order of the home screen's sections; each module declares its own pages.
    QList<RouteDef> table = HomeRoutes::homePages();
    // Index 1 puts the profile right after the first home page: A, B becomes A, profile, B.
    // homePages() must therefore return at least one entry, since inserting past the end of a
    // QList is invalid.
    table.insert(1, ProfileRoutes::profilePage());
    table.append(VideosRoutes::homePages());
    table.append(QuizRoutes::homePages());
    table.append(AssignmentsRoutes::homePages());
    table.append(FeedbackRoutes::homePages());
    table.append(ContactUsRoutes::homePages());
    table.append(DocumentsRoutes::homePages());
    return table;
}

void AppPages::install() {
    Navigator::instance().setRoutes(routes());
    // The profile page is passed on its own as well as inside the table.
    HomeRoutes::setTable(homeRoutes(), ProfileRoutes::profilePage());
}

} // namespace qemi
