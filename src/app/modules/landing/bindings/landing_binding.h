#pragma once

#include "../../../core/registry.h"
#include "../controllers/landing_controller.h"

namespace qemi {

struct LandingBinding {
    static void dependencies() {
        Registry::instance().lazyPut<LandingController>([] { return new LandingController; });
    }
};

} // namespace qemi
