#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <qqmlintegration.h>

class QQmlEngine;
class QJSEngine;

namespace qemi {

// Finds the controller a page is built with; null when it is not registered.
using ControllerResolver = std::function<QObject*()>;

// One entry of a route table: the page shown for a name, the binding run when the route is
// opened, the transition used to show it, and the controller the page is given (its required
// property "controller"; none when empty).
struct RouteDef {
    QString name;
    QUrl page;
    std::function<void()> binding;
    QString transition; // "default", "slideLeftToRight", "fade"
    ControllerResolver controller;
};

// The address of a page of the program's QML, from its path under src/app
// ("modules/quiz/views/QuizSubView.qml").
QUrl qmlPage(const char* relativePath);

// What the page host builds a route's page with: the controller, or the reason there is none
// to be had (empty when the page simply takes no controller).
struct PageController {
    Q_GADGET
    Q_PROPERTY(QObject* controller MEMBER controller)
    Q_PROPERTY(QString error MEMBER error)
public:
    QObject* controller = nullptr;
    QString error;
};

struct RouteEntry {
    quint64 key = 0;
    QString name;
    QUrl page;
    QString transition;
    QVariantMap arguments;
    ControllerResolver controller;
    // The same route was opened again above it: its view let the page's items go.
    bool unloaded = false;
};

// Named routes with a stack per navigator. Navigator 0 is the window's top-level navigator;
// nested navigators (for example the home screen's, id 1) register a generator that resolves
// their names. Views show each stack with a StackView that follows the operations signalled here.
class Navigator : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using Generator = std::function<RouteDef(const QString& name)>;

    static Navigator& instance();
    static Navigator* create(QQmlEngine*, QJSEngine*);

    void setRoutes(const QList<RouteDef>& routes);
    const QList<RouteDef>& routes() const { return m_routes; }
    void setGenerator(int navigatorId, Generator generator);
    void removeGenerator(int navigatorId);

    // Push a page.
    Q_INVOKABLE void toNamed(const QString& name, int navigatorId = 0,
                             const QVariantMap& arguments = {});
    // Replace the top page.
    Q_INVOKABLE void offNamed(const QString& name, int navigatorId = 0);
    // Push a page and remove every page below it.
    Q_INVOKABLE void offAllNamed(const QString& name, int navigatorId = 0);
    // Pop the top page; returns false when it is the only one.
    Q_INVOKABLE bool back(int navigatorId = 0);
    // Drops a navigator's whole stack (its view went away).
    void dropNavigator(int navigatorId);

    Q_INVOKABLE QString currentRoute(int navigatorId = 0) const;
    Q_INVOKABLE QStringList stackNames(int navigatorId = 0) const;
    Q_INVOKABLE QVariantList stackEntries(int navigatorId) const;
    Q_INVOKABLE QVariantMap arguments(int navigatorId = 0) const;
    // What a route's page is built with, for the page host: the controller the route names (null
    // when its page takes none), or, when it cannot be had, why (the route names a controller
    // that is not registered, or the route is no longer open).
    Q_INVOKABLE qemi::PageController pageController(const QVariant& routeKey) const;
    bool hasRoute(const QString& name) const;

    // Forgets every stack (for tests).
    void reset();

signals:
    // op is "push", "replace" or "resetTo" (entry given), "pop", or "unload" (the entry's page is
    // out of sight for good, the same route being open above it: its items may go).
    void operation(int navigatorId, const QString& op, const QVariantMap& entry);
    void routeChanged(int navigatorId, const QString& name);

private:
    // The route's definition: from the table for navigator 0, from the navigator's generator
    // for a nested one; none (with a log line) when nothing answers to the name.
    std::optional<RouteDef> definition(const QString& name, int navigatorId) const;
    // The new entry for a route opened by name (its binding has run); none when unknown.
    std::optional<RouteEntry> resolve(const QString& name, int navigatorId,
                                      const QVariantMap& arguments);
    void removed(const RouteEntry& entry);
    void becameCurrent(int navigatorId);
    static QVariantMap toVariant(const RouteEntry& e);

    // Singletons are reached through instance() (and by views through create()).
    Navigator() = default;
    QList<RouteDef> m_routes;
    QHash<int, Generator> m_generators;
    QHash<int, QList<RouteEntry>> m_stacks;
    quint64 m_nextKey = 1;
};

} // namespace qemi
