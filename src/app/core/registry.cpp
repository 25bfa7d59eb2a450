/*
 * Keeps one entry per type key, holding either a live object or the factory that builds it at the
 * first lookup. Both ways of getting an object pass through created, which stamps the current
 * route, takes ownership and starts a controller's life. Removal goes through removeKey and
 * release, which close the controller before its deferred deletion.
 */
#include "app/core/registry.h"

#include "app/core/controller.h"
#include "app/core/core_logging.h"

#include <QLoggingCategory>
#include <QPointer>

namespace qemi {

Registry& Registry::instance() {
    static Registry* registry = new Registry;
    return *registry;
}

QObject* Registry::putObject(const QString& typeKey, QObject* object, bool permanent) {
    auto it = m_entries.find(typeKey);
    if (it != m_entries.end()) {
        if (it->object) {
            // Putting the registered object again must not delete it. For a different object the
            // caller's pointer is dead after this, so only the returned one may be used.
            if (it->object != object) {
                delete object;
            }
            return it->object;
        }
        // A factory that has not built yet: the given instance takes its place.
    } else {
        it = m_entries.insert(typeKey, Entry{});
    }
    it->factory = nullptr;
    it->permanent = permanent;
    created(*it, object);
    return object;
}

void Registry::lazyPutFactory(const QString& typeKey, Factory factory) {
    // The first registration wins, whether it is live or a factory still waiting.
    if (m_entries.contains(typeKey)) {
        return;
    }
    Entry entry;
    entry.factory = std::move(factory);
    m_entries.insert(typeKey, entry);
}

QObject* Registry::findObject(const QString& typeKey) {
    QObject* object = findRegistered(typeKey);
    if (!object) {
        throw RegistryError("\"" + typeKey.toStdString() +
                            "\" not found. You need to register it before looking it up.");
    }
    return object;
}

QObject* Registry::findRegistered(const QString& typeKey) {
    auto it = m_entries.find(typeKey);
    if (it == m_entries.end()) {
        return nullptr;
    }
    if (!it->object) {
        QObject* object = it->factory();
        created(*it, object);
    }
    return it->object;
}

void Registry::created(Entry& entry, QObject* object) {
    // Set before onInit runs, so a lookup of the same type from there finds this object instead of
    // building a second one.
    entry.object = object;
    entry.routeKey = m_currentRoute;
    object->setParent(this);
    if (auto* controller = qobject_cast<Controller*>(object)) {
        controller->onInit();
        QPointer<Controller> guard(controller);
        QMetaObject::invokeMethod(
            controller,
            [guard]() {
                if (guard) {
                    guard->onReady();
                }
            },
            Qt::QueuedConnection);
    }
}

void Registry::release(Entry& entry) {
    QObject* object = entry.object;
    entry.object = nullptr;
    if (!object) {
        return;
    }
    if (auto* controller = qobject_cast<Controller*>(object)) {
        controller->onClose();
    }
    // Deferred, so that code of the object still on the call stack can finish.
    object->deleteLater();
}

bool Registry::removeKey(const QString& typeKey) {
    auto it = m_entries.find(typeKey);
    if (it == m_entries.end()) {
        return false;
    }
    // Copied and erased before release, so while onClose runs the type already counts as
    // unregistered and cannot be released twice.
    Entry entry = *it;
    m_entries.erase(it);
    release(entry);
    return true;
}

void Registry::releaseRoute(quint64 routeKey) {
    QStringList keys;
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        // Keys are collected first because removeKey changes the hash being walked. A factory that
        // has not built yet has no object and stays registered.
        if (it->object && !it->permanent && it->routeKey == routeKey) {
            keys.append(it.key());
        }
    }
    for (const QString& k : keys) {
        qCDebug(lcRegistry) << "released with its route:" << k;
        removeKey(k);
    }
}

void Registry::clear() {
    const QStringList keys = m_entries.keys();
    for (const QString& k : keys) {
        removeKey(k);
    }
    m_currentRoute = 0;
}

} // namespace qemi
