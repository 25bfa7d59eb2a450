/*
 * Drives a QML web view from C++ tests: runs JavaScript in its page, waits for a load to finish,
 * and turns page elements or Qt Quick items into window positions for synthetic clicks.
 * clickElement rests on elementCentre, which rests on runScript, and failure travels up that path
 * as an invalid QVariant, then the point (-1, -1), then false. The waits keep the event loop
 * running, since page results arrive through it.
 */
#include "web_test_support.h"

#include <QJSEngine>
#include <QJSValue>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace qemi::test {
namespace {

// Receives the result of runJavaScript.
class ScriptResult : public QObject {
    Q_OBJECT
public:
    QVariant value;
    bool done = false;
    Q_INVOKABLE void take(const QVariant& result) {
        value = result;
        done = true;
    }
};

} // namespace

QVariant runScript(QObject* webView, const QString& script, int timeoutMs) {
    QQmlEngine* engine = qmlEngine(webView);
    if (!engine) {
        return {};
    }
    auto* receiver = new ScriptResult;
    QJSValue wrapper = engine->newQObject(receiver); // the engine owns receiver now
    // Both the local wrapper and the closure hold the receiver, so garbage collection cannot
    // delete it during the wait, and a result that comes after the timeout still has an object to
    // land in.
    QJSValue callback = engine
                            ->evaluate(QStringLiteral("(function(r) { return function(v) { "
                                                      "r.take(v === undefined ? null : v) } })"))
                            .call({wrapper});
    QMetaObject::invokeMethod(webView, "runJavaScript", Q_ARG(QString, script),
                              Q_ARG(QJSValue, callback));
    if (!QTest::qWaitFor([&] { return receiver->done; }, timeoutMs)) {
        return {};
    }
    return receiver->value;
}

bool waitForPage(QObject* webView, const QString& urlPart, int timeoutMs) {
    return QTest::qWaitFor(
        [&] {
            return webView->property("url").toUrl().toString().contains(urlPart) &&
                   !webView->property("loading").toBool() &&
                   webView->property("loadProgress").toInt() == 100;
        },
        timeoutMs);
}

QPointF elementCentre(QObject* webView, const QString& selector) {
    // The selector is pasted between single quotes, so it must not contain any itself. An element
    // at x 100 with width 40 gives x 120, relative to the page's viewport; mapToScene then adds
    // the view's own place in the window.
    const QVariant json = runScript(
        webView, QStringLiteral("(function() { const r = document.querySelector('%1')"
                                ".getBoundingClientRect(); return JSON.stringify({x: r.x + r.width "
                                "/ 2, y: r.y + r.height / 2}); })()")
                     .arg(selector));
    const QJsonObject point = QJsonDocument::fromJson(json.toString().toUtf8()).object();
    auto* item = qobject_cast<QQuickItem*>(webView);
    if (!item || point.isEmpty()) {
        return {-1, -1};
    }
    return item->mapToScene(QPointF(point.value("x").toDouble(), point.value("y").toDouble()));
}

bool clickElement(QObject* webView, const QString& selector) {
    auto* item = qobject_cast<QQuickItem*>(webView);
    const QPointF at = elementCentre(webView, selector);
    // A negative x is elementCentre's failure mark; it also turns away an element scrolled out
    // past the left edge.
    if (!item || !item->window() || at.x() < 0) {
        return false;
    }
    QTest::mouseClick(item->window(), Qt::LeftButton, Qt::NoModifier, at.toPoint());
    return true;
}

void clickItem(QQuickItem* item) {
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(item->window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

QObject* findInWindows(const QString& objectName) {
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->objectName() == objectName) {
            return window;
        }
        if (QObject* found = window->findChild<QObject*>(objectName)) {
            return found;
        }
        // findChild follows QObject parents, not the visual tree, so the content item gets a
        // search of its own.
        if (auto* quick = qobject_cast<QQuickWindow*>(window)) {
            if (QObject* found = quick->contentItem()->findChild<QObject*>(objectName)) {
                return found;
            }
        }
    }
    return nullptr;
}

} // namespace qemi::test

#include "web_test_support.moc"
