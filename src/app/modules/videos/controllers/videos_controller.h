#pragma once

#include "../../../core/controller.h"

#include <qqmlintegration.h>

namespace qemi {

// The controller of the video screen's route. It holds no state and has no operations: the
// catalogue, the players and the lecture's state all live in HomeController.
class VideosController : public Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("found through the registry")
public:
    using Controller::Controller;
};

} // namespace qemi
