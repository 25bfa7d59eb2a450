#pragma once

#include "app/core/registry.h"
#include "app/modules/feedback/controllers/feedback_controller.h"

namespace qemi {

struct FeedbackBinding {
    // The feedback page's binding: the controller is built when the page first opens and kept
    // for the rest of the process (its form survives leaving the page).
    static void dependencies() {
        Registry::instance().ensure<FeedbackController>([] { return new FeedbackController; },
                                                        true);
    }
};

} // namespace qemi
