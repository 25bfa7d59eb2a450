#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <stdexcept>
#include <type_traits>

namespace qemi {

class RegistryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The dependency registry: controllers are registered and found by their type.
//
// - put: registers an instance; when the type already has a live registration the existing
//   instance stays, the new object is deleted, and the existing one is returned.
// - lazyPut: registers a factory; the instance is built at its first lookup.
// - find: looks up by type (building a factory's instance); an unregistered type throws: asking
//   for what was never registered is a fault of the program.
// - findIfRegistered: the same, with null for an unregistered type, where its absence is
//   ordinary (a page whose route's instances were released).
// - Route clean-up: an instance that is not permanent is released together with the route that
//   was current when it was created; a released registration is gone until registered again.
// The registry owns every instance it holds.
class Registry : public QObject {
    Q_OBJECT
public:
    using Factory = std::function<QObject*()>;

    static Registry& instance();

    template <class T> T* put(T* object, bool permanent = false) {
        return static_cast<T*>(putObject(key<T>(), object, permanent));
    }
    // Like put, but the object is built only when the type has no live registration: a
    // registration that would be dropped costs nothing.
    template <class T> T* ensure(const std::function<T*()>& make, bool permanent = false) {
        auto it = m_entries.constFind(key<T>());
        if (it != m_entries.cend() && it->object) {
            return static_cast<T*>(it->object);
        }
        return put(make(), permanent);
    }
    template <class T> void lazyPut(std::function<T*()> factory) {
        lazyPutFactory(key<T>(), [factory]() -> QObject* { return factory(); });
    }
    template <class T> T* find() { return static_cast<T*>(findObject(key<T>())); }
    template <class T> T* findIfRegistered() { return static_cast<T*>(findRegistered(key<T>())); }
    // A function that finds the registered T (for a route's page); null when T is not
    // registered at that time.
    template <class T> static std::function<QObject*()> resolver() {
        return [] { return static_cast<QObject*>(instance().findIfRegistered<T>()); };
    }
    template <class T> bool isRegistered() const { return m_entries.contains(key<T>()); }
    template <class T> bool remove() { return removeKey(key<T>()); }

    // Whether a type of that name has a registration (live or a factory).
    bool has(const QString& typeName) const { return m_entries.contains(typeName); }

    // The route in whose life new instances are created; set by the navigator.
    void setCurrentRoute(quint64 routeKey) { m_currentRoute = routeKey; }
    quint64 currentRoute() const { return m_currentRoute; }
    // Releases every non-permanent instance created during the route's life.
    void releaseRoute(quint64 routeKey);
    // Releases everything, permanent instances too. For tests and shutdown.
    void clear();

    QObject* putObject(const QString& typeKey, QObject* object, bool permanent);
    void lazyPutFactory(const QString& typeKey, Factory factory);
    QObject* findObject(const QString& typeKey);
    QObject* findRegistered(const QString& typeKey);
    bool removeKey(const QString& typeKey);

private:
    struct Entry {
        QObject* object = nullptr;
        Factory factory;
        bool permanent = false;
        quint64 routeKey = 0;
    };

    template <class T> static QString key() {
        static_assert(std::is_base_of_v<QObject, T>, "the registry holds QObjects");
        return QString::fromLatin1(T::staticMetaObject.className())
            .section(QLatin1String("::"), -1);
    }
    void created(Entry& entry, QObject* object);
    void release(Entry& entry);

    // The one registry is reached through instance(); views are given their controllers (the
    // page host's required property), they never look one up.
    Registry() = default;
    QHash<QString, Entry> m_entries;
    quint64 m_currentRoute = 0;
};

} // namespace qemi
