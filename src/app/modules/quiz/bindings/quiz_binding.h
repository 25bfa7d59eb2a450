#pragma once

#include "app/core/registry.h"
#include "app/modules/quiz/controllers/quiz_controller.h"

namespace qemi {

struct QuizBinding {
    // The route table's binding: a factory, built at the first lookup.
    static void dependencies() {
        Registry::instance().lazyPut<QuizController>([] { return new QuizController; });
    }
    // The home navigator's quiz pages: a new controller unless one is registered, in which case
    // that one (the one the list filled) stays.
    static void registerController() {
        Registry::instance().ensure<QuizController>([] { return new QuizController; });
    }
};

} // namespace qemi
