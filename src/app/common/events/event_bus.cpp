/*
 * Passes application events to listeners through one shared bus; fire() only queues an event, so
 * listeners run after the firing code has returned to the event loop.
 */
#include "app/common/events/event_bus.h"
#include "app/common/events/events_logging.h"

#include <QLoggingCategory>
#include <QQmlEngine>

namespace qemi {

EventBus& EventBus::instance() {
    static EventBus* bus = new EventBus;
    return *bus;
}

EventBus* EventBus::create(QQmlEngine*, QJSEngine*) {
    // Without this the QML engine would own the singleton and delete it while C++ still uses it.
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

void EventBus::fire(AppEvent::Kind kind) {
    qCDebug(lcEvents) << "fire" << kind;
    // Posted events of one thread are delivered in the order they were posted.
    QMetaObject::invokeMethod(
        this, [this, kind]() { emit delivered(kind); }, Qt::QueuedConnection);
}

QMetaObject::Connection EventBus::listen(QObject* owner,
                                         std::function<void(AppEvent::Kind)> handler) {
    // The connection ends when owner is destroyed.
    return connect(this, &EventBus::delivered, owner, std::move(handler));
}

} // namespace qemi
