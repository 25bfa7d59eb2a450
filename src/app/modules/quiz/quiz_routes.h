#pragma once

#include "app/core/navigator.h"

#include <QList>

namespace qemi {

namespace QuizRoutes {
// The quiz list and the attempt, opened in the home screen's navigator. Both register the quiz
// controller unless one is registered already: the attempt uses the one the list filled.
QList<RouteDef> homePages();
} // namespace QuizRoutes

} // namespace qemi
