#pragma once

#include "../../core/controller.h"

#include <qqmlintegration.h>

namespace qemi {

// Tells every BaseWidget to rebuild its content when the student asks to retry.
class ApiInterfaceController : public Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("found through the registry")
public:
    using Controller::Controller;
    Q_INVOKABLE void onRetryTap() { emit updated(); }
};

} // namespace qemi
