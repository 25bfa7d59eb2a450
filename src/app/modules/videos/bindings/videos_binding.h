#pragma once

#include "../../../core/registry.h"
#include "../controllers/videos_controller.h"

namespace qemi {

// Registers the video screen's controller when its route opens.
struct VideosBinding {
    static void dependencies() {
        Registry::instance().lazyPut<VideosController>([] { return new VideosController; });
    }
};

} // namespace qemi
