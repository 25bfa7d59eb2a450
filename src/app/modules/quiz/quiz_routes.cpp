/*
 * Builds the route definitions for the quiz list and the attempt page. The two differ only in name
 * and QML file; the fade, the controller registration and the resolver are shared.
 */
#include "app/modules/quiz/quiz_routes.h"

#include "app/core/route_names.h"
#include "app/modules/quiz/bindings/quiz_binding.h"

namespace qemi::QuizRoutes {

QList<RouteDef> homePages() {
    const QString fade = QStringLiteral("fade");
    const auto quiz = Registry::resolver<QuizController>();
    return {
        {QString::fromLatin1(Routes::quizSubView), qmlPage("modules/quiz/views/QuizSubView.qml"),
         &QuizBinding::registerController, fade, quiz},
        {QString::fromLatin1(Routes::attemptQuiz),
         qmlPage("modules/quiz/views/AttemptQuizSubView.qml"), &QuizBinding::registerController,
         fade, quiz},
    };
}

} // namespace qemi::QuizRoutes
