#pragma once

#include <QObject>
#include <qqmlintegration.h>

class QQuickItem;

namespace qemi {

// Tells an assistive technology about things that appear without focus moving to them. Qt 6.4
// has no announcement event, so a new alert (a toast) is reported as the item's Alert event: a
// screen reader reads the alert's accessible name when it arrives.
class ScreenReader : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // Reports the item (an Accessible.AlertMessage) as a new alert. Nothing while no assistive
    // technology is listening.
    Q_INVOKABLE static void announce(QQuickItem* item);
};

} // namespace qemi
