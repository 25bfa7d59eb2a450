/*
 * Supplies the single feedback route, joining its QML page to the binding that registers
 * FeedbackController and the resolver that finds it.
 */
#include "app/modules/feedback/feedback_routes.h"

#include "app/core/route_names.h"
#include "app/modules/feedback/bindings/feedback_binding.h"

namespace qemi::FeedbackRoutes {

QList<RouteDef> homePages() {
    return {
        {QString::fromLatin1(Routes::feedbackSubView),
         qmlPage("modules/feedback/views/FeedbackSubView.qml"), &FeedbackBinding::dependencies,
         QStringLiteral("fade"), Registry::resolver<FeedbackController>()},
    };
}

} // namespace qemi::FeedbackRoutes
