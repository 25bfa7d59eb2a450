#pragma once

#include "app/core/controller.h"

#include <qqmlintegration.h>

namespace qemi {

// The controller of the About page's route. It holds no state and has no operations: the page
// shows the portal's own about page.
class AboutUsController : public qemi::Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("found through the registry")
public:
    using Controller::Controller;
};

} // namespace qemi
