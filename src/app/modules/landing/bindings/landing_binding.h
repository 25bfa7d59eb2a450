/*
 * Hands the registry a factory for LandingController; dependencies itself does not create the
 * controller.
 */
#pragma once

#include "app/core/registry.h"
#include "app/modules/landing/controllers/landing_controller.h"

namespace qemi {

struct LandingBinding {
    static void dependencies() {
        Registry::instance().lazyPut<LandingController>([] { return new LandingController; });
    }
};

} // namespace qemi
