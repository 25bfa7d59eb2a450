#pragma once

#include "app/core/registry.h"
#include "app/modules/home/controllers/about_us_controller.h"

namespace qemi {

// Registers the About page's controller when its route opens.
struct AboutBinding {
    static void dependencies() {
        Registry::instance().lazyPut<AboutUsController>([] { return new AboutUsController; });
    }
};

} // namespace qemi
