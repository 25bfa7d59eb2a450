/*
 * Declares a controller that adds nothing to Controller beyond its QML registration.
 */
#pragma once

#include "../../../core/controller.h"

#include <qqmlintegration.h>

namespace qemi {

class FeedbackController : public Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("found through the registry")
public:
    using Controller::Controller;
};

} // namespace qemi
