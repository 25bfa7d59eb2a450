#pragma once

#include "../../../core/controller.h"

#include <qqmlintegration.h>

namespace qemi {

// The hub of the session, registered for the whole process.
class HomeController : public Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("found through the registry")
public:
    using Controller::Controller;
};

} // namespace qemi
