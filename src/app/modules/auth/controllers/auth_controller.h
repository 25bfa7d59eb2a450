#pragma once

#include "../../../core/controller.h"

#include <qqmlintegration.h>

namespace qemi {

// Registered for the whole process; the sign-in waiting page looks it up. It holds no state.
class AuthController : public Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("found through the registry")
public:
    using Controller::Controller;
};

} // namespace qemi
