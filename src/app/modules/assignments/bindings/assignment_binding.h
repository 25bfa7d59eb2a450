#pragma once

#include "app/core/registry.h"
#include "app/modules/assignments/controllers/assignment_controller.h"

namespace qemi {

struct AssignmentBinding {
    // The route table's binding: a factory, built at the first lookup.
    static void dependencies() {
        Registry::instance().lazyPut<AssignmentController>([] { return new AssignmentController; });
    }
    // The home navigator's assignment page: a new controller unless one is registered.
    static void registerController() {
        Registry::instance().ensure<AssignmentController>([] { return new AssignmentController; });
    }
};

} // namespace qemi
