#include "app_pages.h"

#include "../modules/landing/bindings/landing_binding.h"
#include "../modules/videos/bindings/videos_binding.h"
#include "app_routes.h"

namespace qemi {

QUrl AppPages::page(const char* relativePath) {
    return QUrl(QStringLiteral("qrc:/Qemi/app/") + QString::fromLatin1(relativePath));
}

QUrl AppPages::placeholderPage() {
    return page("modules/widgets/PlaceholderPage.qml");
}

const QList<RouteDef>& AppPages::routes() {
    static const QList<RouteDef> table = [] {
        const QString slide = QStringLiteral("slideLeftToRight");
        const QString def = QStringLiteral("default");
        const QUrl later = placeholderPage();
        return QList<RouteDef>{
            {Routes::home, page("modules/home/views/HomeView.qml"), nullptr, slide},
            {Routes::loginView, page("modules/auth/views/LoginView.qml"), nullptr, def},
            {Routes::meetingView, later, nullptr, def},
            {Routes::landingView, page("modules/landing/views/LandingView.qml"),
             &LandingBinding::dependencies, def},
            {Routes::loginInApp, page("modules/auth/views/InAppBrowserView.qml"), nullptr, def},
            {Routes::loginWebView, page("modules/auth/views/LoginWebViewWindows.qml"), nullptr,
             def},
            {Routes::viewPdf, later, nullptr, def},
            {Routes::loadCourseNotes, later, nullptr, def},
        };
    }();
    return table;
}

const QList<RouteDef>& AppPages::homeChildRoutes() {
    static const QList<RouteDef> table = [] {
        const QUrl later = placeholderPage();
        const QString def = QStringLiteral("default");
        QList<RouteDef> list;
        for (const char* name :
             {Routes::homeSubView, Routes::profileSubView, Routes::videosSubView,
              Routes::quizSubView, Routes::assignmentSubView, Routes::filesSubView,
              Routes::aboutSubView, Routes::feedbackSubView, Routes::contactusSubView,
              Routes::courseVideoList, Routes::dynamicOptions, Routes::mobileSearchView}) {
            list.append(RouteDef{QString::fromLatin1(name), later, nullptr, def});
        }
        for (RouteDef& r : list) {
            if (r.name == QLatin1String(Routes::videosSubView)) {
                r.page = page("modules/videos/views/VideoSubView.qml");
                r.binding = &VideosBinding::dependencies;
            } else if (r.name == QLatin1String(Routes::courseVideoList)) {
                r.page = page("modules/videos/views/CourseExpandableVideoScreen.qml");
            }
        }
        return list;
    }();
    return table;
}

} // namespace qemi
