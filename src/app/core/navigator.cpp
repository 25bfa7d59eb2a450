/*
 * Keeps one stack of route entries per navigator id and signals each change to the views. Opening
 * a route resolves its name first, which makes a new key the registry's current route and runs the
 * binding; then the stack changes and the operation is signalled, and entries that left the stack
 * have their registry instances released by key afterwards. becameCurrent ends each opening and
 * each pop by giving the registry the key of the page now on top. That key links a stack entry,
 * the page host's request for a controller and the instances created for the page.
 */
#include "app/core/navigator.h"

#include "app/core/core_logging.h"
#include "app/core/registry.h"

#include <QLoggingCategory>
#include <QQmlEngine>
#include <optional>

namespace qemi {

QUrl qmlPage(const char* relativePath) {
    // "modules/<feature>/<path>" lives in the feature's module, Qemi.<Feature>, whose files are
    // under qrc:/Qemi/<Feature>/; everything else in Qemi.Core.
    const QString path = QString::fromLatin1(relativePath);
    const QLatin1String modules("modules/");
    if (path.startsWith(modules)) {
        // For "modules/quiz/views/QuizSubView.qml" the slash is at 12, so feature is "quiz", then
        // "Quiz", and path.mid(12) keeps its leading slash:
        // "qrc:/Qemi/Quiz/views/QuizSubView.qml". A module path needs a non-empty feature name
        // followed by a slash.
        const qsizetype slash = path.indexOf(QLatin1Char('/'), modules.size());
        QString feature = path.mid(modules.size(), slash - modules.size());
        feature[0] = feature[0].toUpper();
        return QUrl(QStringLiteral("qrc:/Qemi/") + feature + path.mid(slash));
    }
    return QUrl(QStringLiteral("qrc:/Qemi/Core/") + path);
}

Navigator& Navigator::instance() {
    // Built at the first call and held by pointer, so no static destructor takes it away while
    // other objects still use it at exit.
    static Navigator* navigator = new Navigator;
    return *navigator;
}

Navigator* Navigator::create(QQmlEngine*, QJSEngine*) {
    // Without this the QML engine would own the object returned here and delete it with itself,
    // leaving instance() with a dangling reference.
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

void Navigator::setRoutes(const QList<RouteDef>& routes) {
    m_routes = routes;
}

void Navigator::setGenerator(int navigatorId, Generator generator) {
    m_generators.insert(navigatorId, std::move(generator));
}

void Navigator::removeGenerator(int navigatorId) {
    m_generators.remove(navigatorId);
}

bool Navigator::hasRoute(const QString& name) const {
    for (const RouteDef& r : m_routes) {
        if (r.name == name) {
            return true;
        }
    }
    return false;
}

std::optional<RouteDef> Navigator::definition(const QString& name, int navigatorId) const {
    if (navigatorId == 0) {
        for (const RouteDef& r : m_routes) {
            if (r.name == name) {
                return r;
            }
        }
        qCWarning(lcNav) << "unknown route" << name;
        return std::nullopt;
    }
    const auto gen = m_generators.constFind(navigatorId);
    if (gen == m_generators.cend()) {
        qCWarning(lcNav) << "no navigator with id" << navigatorId;
        return std::nullopt;
    }
    RouteDef def = (*gen)(name);
    // A generator reports a name it does not know by returning a RouteDef with an empty page.
    if (def.page.isEmpty()) {
        qCWarning(lcNav) << "navigator" << navigatorId << "cannot resolve" << name;
        return std::nullopt;
    }
    return def;
}

std::optional<RouteEntry> Navigator::resolve(const QString& name, int navigatorId,
                                             const QVariantMap& arguments) {
    const std::optional<RouteDef> def = definition(name, navigatorId);
    // An unknown name ends here, before a key is used or the registry's current route changes, so
    // a failed opening leaves the state as it was.
    if (!def) {
        return std::nullopt;
    }
    RouteEntry entry;
    entry.name = name;
    entry.arguments = arguments;
    entry.page = def->page;
    entry.transition = def->transition;
    entry.controller = def->controller;
    // Keys start at 1 and are unique across all navigators, so 0, the registry's initial current
    // route, belongs to no page.
    entry.key = m_nextKey++;
    // Instances built while this route opens belong to it.
    Registry::instance().setCurrentRoute(entry.key);
    // Must come after setCurrentRoute: the registry stamps an instance with the route current at
    // its creation, so one put by an earlier binding call would belong to the previous page and
    // outlive this one. A factory registered here is stamped only when its instance is built.
    if (def->binding) {
        def->binding();
    }
    return entry;
}

// The controller is left out of the map; it is asked for separately by passing the key to
// pageController.
QVariantMap Navigator::toVariant(const RouteEntry& e) {
    return {{QStringLiteral("key"), QVariant::fromValue(e.key)},
            {QStringLiteral("name"), e.name},
            {QStringLiteral("page"), e.page},
            {QStringLiteral("transition"), e.transition},
            {QStringLiteral("arguments"), e.arguments}};
}

PageController Navigator::pageController(const QVariant& routeKey) const {
    // A value that does not convert gives 0, which matches no entry and ends in the "no longer
    // open" answer.
    const quint64 key = routeKey.toULongLong();
    for (const QList<RouteEntry>& stack : m_stacks) {
        for (const RouteEntry& e : stack) {
            if (e.key != key) {
                continue;
            }
            PageController answer;
            if (!e.controller) {
                return answer;
            }
            // May build the instance of a registered factory. The new instance is tied to the
            // registry's current route at this moment, not to e.key.
            answer.controller = e.controller();
            if (!answer.controller) {
                answer.error = QStringLiteral("its controller is not registered");
                qCWarning(lcNav) << "the page of" << e.name << "has no controller:" << answer.error;
            }
            return answer;
        }
    }
    return {nullptr, QStringLiteral("the route is no longer open")};
}

void Navigator::removed(const RouteEntry& entry) {
    Registry::instance().releaseRoute(entry.key);
}

void Navigator::becameCurrent(int navigatorId) {
    const auto& stack = m_stacks[navigatorId];
    if (!stack.isEmpty()) {
        // After a pop this moves the registry back to the uncovered page, so what is created next
        // is released with that page. The registry holds a single current route for all
        // navigators: the one that changed last sets it.
        Registry::instance().setCurrentRoute(stack.last().key);
    }
    emit routeChanged(navigatorId, currentRoute(navigatorId));
}

void Navigator::toNamed(const QString& name, int navigatorId, const QVariantMap& arguments) {
    const std::optional<RouteEntry> opened = resolve(name, navigatorId, arguments);
    if (!opened) {
        return;
    }
    const RouteEntry& entry = *opened;
    QList<RouteEntry>& stack = m_stacks[navigatorId];
    stack.append(entry);
    emit operation(navigatorId, QStringLiteral("push"), toVariant(entry));
    // An earlier page of the same route is out of sight for good (nothing goes back to it but a
    // pop): its view lets its items go. The entry and its controllers stay.
    for (qsizetype i = 0; i + 1 < stack.size(); ++i) {
        // The new top is outside the loop, and the flag stops a second signal for the same entry.
        // With A, B, A on the stack, the first A is already unloaded; pushing A again signals only
        // for the one at index 2.
        if (stack[i].name == name && !stack[i].unloaded) {
            stack[i].unloaded = true;
            emit operation(navigatorId, QStringLiteral("unload"), toVariant(stack[i]));
        }
    }
    becameCurrent(navigatorId);
}

void Navigator::offNamed(const QString& name, int navigatorId) {
    const std::optional<RouteEntry> opened = resolve(name, navigatorId, {});
    if (!opened) {
        return;
    }
    const RouteEntry& entry = *opened;
    auto& stack = m_stacks[navigatorId];
    std::optional<RouteEntry> old;
    // On an empty stack nothing is taken off and the page is simply added, though the views still
    // receive "replace".
    if (!stack.isEmpty()) {
        old = stack.takeLast();
    }
    stack.append(entry);
    emit operation(navigatorId, QStringLiteral("replace"), toVariant(entry));
    // Released only after the signal, so the old page's controllers are still registered while
    // directly connected views swap the pages.
    if (old) {
        removed(*old);
    }
    becameCurrent(navigatorId);
}

void Navigator::offAllNamed(const QString& name, int navigatorId) {
    const std::optional<RouteEntry> opened = resolve(name, navigatorId, {});
    if (!opened) {
        return;
    }
    const RouteEntry& entry = *opened;
    // A copy, so the old entries can still be released after the stack has been overwritten.
    const QList<RouteEntry> old = m_stacks.value(navigatorId);
    m_stacks[navigatorId] = {entry};
    emit operation(navigatorId, QStringLiteral("resetTo"), toVariant(entry));
    for (const RouteEntry& e : old) {
        removed(e);
    }
    becameCurrent(navigatorId);
}

bool Navigator::back(int navigatorId) {
    auto& stack = m_stacks[navigatorId];
    // Refuses for an empty stack as well as for a single page, so a pop never leaves a navigator
    // with nothing to show.
    if (stack.size() <= 1) {
        return false;
    }
    const RouteEntry old = stack.takeLast();
    stack.last().unloaded = false; // its view builds it again as it shows
    // The entry sent is the page that was removed, not the one uncovered.
    emit operation(navigatorId, QStringLiteral("pop"), toVariant(old));
    removed(old);
    becameCurrent(navigatorId);
    return true;
}

void Navigator::dropNavigator(int navigatorId) {
    // The stack is taken out before its instances close, so a pageController call made from an
    // onClose no longer finds these routes. No operation is signalled.
    const QList<RouteEntry> old = m_stacks.take(navigatorId);
    for (const RouteEntry& e : old) {
        removed(e);
    }
}

QString Navigator::currentRoute(int navigatorId) const {
    const auto stack = m_stacks.value(navigatorId);
    return stack.isEmpty() ? QString() : stack.last().name;
}

QStringList Navigator::stackNames(int navigatorId) const {
    QStringList names;
    for (const RouteEntry& e : m_stacks.value(navigatorId)) {
        names.append(e.name);
    }
    return names;
}

QVariantList Navigator::stackEntries(int navigatorId) const {
    QVariantList list;
    for (const RouteEntry& e : m_stacks.value(navigatorId)) {
        list.append(toVariant(e));
    }
    return list;
}

QVariantMap Navigator::arguments(int navigatorId) const {
    const auto stack = m_stacks.value(navigatorId);
    return stack.isEmpty() ? QVariantMap() : stack.last().arguments;
}

void Navigator::reset() {
    // The ids are copied first because dropNavigator removes from m_stacks. The route table and
    // m_nextKey stay, so keys are not used twice even after a reset.
    const QList<int> ids = m_stacks.keys();
    for (int id : ids) {
        dropNavigator(id);
    }
    m_generators.clear();
}

} // namespace qemi
