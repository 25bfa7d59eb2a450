#pragma once

#include "app/common/events/app_event.h"

#include <QObject>
#include <functional>
#include <qqmlintegration.h>

class QQmlEngine;
class QJSEngine;

namespace qemi {

// mainAppEventBus: one broadcast channel for the whole process. fire() returns at once; every
// listener present at delivery receives every event later on the UI loop, in firing order.
// There is no replay for late listeners. A listener is dropped when its owner is destroyed.
class EventBus : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(MainAppEventBus)
    QML_SINGLETON
public:
    static EventBus& instance();
    static EventBus* create(QQmlEngine*, QJSEngine*);

    Q_INVOKABLE void fire(qemi::AppEvent::Kind kind);
    // Subscribes handler for as long as owner lives.
    QMetaObject::Connection listen(QObject* owner, std::function<void(AppEvent::Kind)> handler);

signals:
    // Views listen with Connections { target: MainAppEventBus; function onDelivered(kind) }.
    void delivered(qemi::AppEvent::Kind kind);

private:
    // Singletons are reached through instance() (and by views through create()).
    EventBus() = default;
};

inline EventBus& mainAppEventBus() {
    return EventBus::instance();
}

} // namespace qemi
