#include "home_routes.h"

#include "../../routes/app_pages.h"
#include "../../routes/app_routes.h"
#include "../quiz/bindings/quiz_binding.h"
#include "../videos/bindings/videos_binding.h"

namespace qemi::HomeRoutes {

namespace {

QUrl subView(const char* file) {
    return AppPages::page((QByteArrayLiteral("modules/home/views/sub_views/") + file).constData());
}

} // namespace

RouteDef generate(const QString& name) {
    const QString fade = QStringLiteral("fade");
    // Sections whose pages come later show a calm placeholder meanwhile.
    const QUrl later = subView("SectionPlaceholder.qml");
    // The profile page; its content comes with the profile page itself.
    const QUrl profile = subView("ProfileSubView.qml");
    static const QHash<QString, const char*> pages{
        {QString::fromLatin1(Routes::homeSubView), "HomeSubView.qml"},
        {QString::fromLatin1(Routes::aboutSubView), "AboutUsSubView.qml"},
        {QString::fromLatin1(Routes::dynamicOptions), "DynamicOptionsSubView.qml"},
    };
    if (const auto it = pages.constFind(name); it != pages.cend()) {
        return {name, subView(*it), nullptr, fade};
    }
    if (name == QLatin1String(Routes::videosSubView)) {
        return {name, AppPages::page("modules/videos/views/VideoSubView.qml"),
                &VideosBinding::dependencies, fade};
    }
    if (name == QLatin1String(Routes::courseVideoList)) {
        return {name, AppPages::page("modules/videos/views/CourseExpandableVideoScreen.qml"),
                nullptr, fade};
    }
    if (name == QLatin1String(Routes::mobileSearchView)) {
        return {name, AppPages::page("modules/mobile/MobileSearchView.qml"), nullptr, fade};
    }
    // The quiz pages register the quiz controller unless one is registered already.
    if (name == QLatin1String(Routes::quizSubView)) {
        return {name, AppPages::page("modules/quiz/views/QuizSubView.qml"),
                &QuizBinding::registerController, fade};
    }
    if (name == QLatin1String(Routes::attemptQuiz)) {
        return {name, AppPages::page("modules/quiz/views/AttemptQuizSubView.qml"),
                &QuizBinding::registerController, fade};
    }
    static const QStringList sections{
        QString::fromLatin1(Routes::courseNotes),
        QString::fromLatin1(Routes::certificateView),
        QString::fromLatin1(Routes::assignmentSubView),
        QString::fromLatin1(Routes::filesSubView),
        QString::fromLatin1(Routes::feedbackSubView),
        QString::fromLatin1(Routes::contactusSubView),
    };
    if (sections.contains(name)) {
        return {name, later, nullptr, fade};
    }
    // "/profileSubView" and every other name (including "/buyBooksSubView").
    return {name, profile, nullptr, fade};
}

void install() {
    Navigator::instance().setGenerator(navigatorId, &generate);
}

void uninstall() {
    Navigator::instance().dropNavigator(navigatorId);
    Navigator::instance().removeGenerator(navigatorId);
}

} // namespace qemi::HomeRoutes
