#pragma once

#include "app/common/rest/network_access.h"
#include "app/my_app.h"
#include "test_environment.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <functional>

namespace qemi::test {

// True when no request of the shared network manager is on its way any more: every answer the
// client asked for has arrived (or failed) and been handed to its caller.
inline bool networkIdle() {
    const auto replies =
        NetworkAccess::manager().findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly);
    for (const QNetworkReply* reply : replies) {
        if (reply->isRunning()) {
            return false;
        }
    }
    return true;
}

// Waits until networkIdle(); false when a request is still running after the timeout.
inline bool waitForNetworkIdle(int timeoutMs = 10000) {
    return QTest::qWaitFor([] { return networkIdle(); }, timeoutMs);
}

// Whether this run writes screenshots (QEMI_SCREENSHOT_DIR names their folder).
inline bool screenshotsWanted() {
    return !qEnvironmentVariableIsEmpty("QEMI_SCREENSHOT_DIR");
}

} // namespace qemi::test

namespace qemi::test {

// Waits until the window has drawn one more frame (everything polished and laid out). The
// timeout is generous: with a web page beside it and the other suites running, a software-drawn
// frame can take seconds; the wait ends as soon as the frame is there.
inline bool waitForFrame(QQuickWindow* window, int timeoutMs = 20000) {
    QSignalSpy frames(window, &QQuickWindow::frameSwapped);
    // A frame whatever has changed: a platform update request alone can be swallowed (one is
    // already pending) and then no frame comes until something in the scene changes.
    window->update();
    return frames.wait(timeoutMs);
}

// Whether every page stack of the window has finished moving and no dialog is opening or
// closing.
inline bool transitionsSettled(QQuickWindow* window) {
    const std::function<bool(QQuickItem*)> still = [&still](QQuickItem* item) {
        if (item->property("busy").toBool()) {
            return false;
        }
        const auto children = item->childItems();
        return std::all_of(children.cbegin(), children.cend(), still);
    };
    if (!still(window->contentItem())) {
        return false;
    }
    const auto objects = window->findChildren<QObject*>();
    return std::none_of(objects.cbegin(), objects.cend(), [](const QObject* o) {
        return o->inherits("QQuickPopup") && o->property("visible").toBool() &&
               !o->property("opened").toBool();
    });
}

// With QEMI_SCREENSHOT_DIR set, saves the window as <name>.png in that folder once its
// transitions have settled and it has drawn the frame that shows it. Nothing otherwise.
inline void saveScreenshot(QQuickWindow* window, const QString& name) {
    if (!screenshotsWanted()) {
        return;
    }
    if (!QTest::qWaitFor([window] { return transitionsSettled(window); }, 5000) ||
        !waitForFrame(window)) {
        qWarning("the screenshot %s is taken before the window settled", qPrintable(name));
    }
    window->grabWindow().save(qEnvironmentVariable("QEMI_SCREENSHOT_DIR") + "/" + name + ".png");
}

// Resizes the window and waits until its content has taken the new size (the window system
// answers a resize later).
// Then it waits for the next frame, so the layouts and lists of the new size are built.
inline bool resizeWindow(QQuickWindow* window, int width, int height, int timeoutMs = 20000) {
    window->resize(width, height);
    const bool resized = QTest::qWaitFor(
        [&] {
            return qFuzzyCompare(window->contentItem()->width(), qreal(width)) &&
                   qFuzzyCompare(window->contentItem()->height(), qreal(height));
        },
        timeoutMs);
    return resized && waitForFrame(window, timeoutMs);
}

// Waits until the page stack shown under the given object name has finished its transition.
inline bool waitForPageTransition(QQuickWindow* window, const QString& objectName,
                                  int timeoutMs = 5000) {
    return QTest::qWaitFor(
        [&] {
            const QList<QQuickItem*> stacks = findItems(window, objectName);
            return !stacks.isEmpty() && !stacks.first()->property("busy").toBool();
        },
        timeoutMs);
}

// Waits until the program's frame (navigator, toasts, dialogs) is built: the window shows its
// first frame before it.
inline bool waitForFrameBuilt(MyApp& app, int timeoutMs = 20000) {
    if (app.isFrameBuilt()) {
        return true;
    }
    QSignalSpy built(&app, &MyApp::frameBuilt);
    return built.wait(timeoutMs);
}

} // namespace qemi::test
