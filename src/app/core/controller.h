#pragma once

#include <QObject>
#include <qqmlintegration.h>

namespace qemi {

// Base of every controller: state and operations for one section, kept in the Registry.
// Subclasses name it qemi::Controller in full: the QML type information of a feature module
// finds a base class of another module only by its full name.
// The registry calls onInit when the instance is registered or built, onReady one event-loop
// turn later, and onClose when it releases the instance.
class Controller : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
public:
    using QObject::QObject;

    virtual void onInit() {}
    virtual void onReady() {}
    virtual void onClose() {}

signals:
    // The whole-controller notification: views that read several fields rebuild on it.
    void updated();
};

} // namespace qemi
