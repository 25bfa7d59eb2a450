#pragma once

#include "app/core/controller.h"

#include <qqmlintegration.h>

namespace qemi {

// Tells every BaseWidget to rebuild its content when the student asks to retry. The application
// frame gives the registered instance to its window.
class ApiInterfaceController : public qemi::Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("found through the registry")
public:
    using Controller::Controller;
    Q_INVOKABLE void onRetryTap() { emit updated(); }
};

} // namespace qemi
