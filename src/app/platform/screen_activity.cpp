/*
 * Tracks whether the watched window can be seen and holds back start-up work until its first
 * frame. Window events and signals lead to update(), which emits shownChanged only on a real
 * change; the first swapped frame or a timer, whichever comes first, releases the waiting work.
 * The object's state belongs to its own thread, so signals from the render thread reach it queued.
 */
#include "app/platform/screen_activity.h"

#include <QEvent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <memory>
#include <utility>

namespace qemi {

ScreenActivity& ScreenActivity::instance() {
    static ScreenActivity activity;
    return activity;
}

ScreenActivity* ScreenActivity::create(QQmlEngine*, QJSEngine*) {
    // The instance is a static object, so the QML engine must not delete it when the engine itself
    // goes.
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

void ScreenActivity::watch(QQuickWindow* window) {
    // The former window is fully unhooked, or its events would go on triggering updates. Passing
    // null just stops watching, and update() then reports shown.
    if (m_window) {
        m_window->removeEventFilter(this);
        disconnect(m_window, nullptr, this, nullptr);
    }
    m_window = window;
    if (window) {
        window->installEventFilter(this);
        connect(window, &QWindow::visibilityChanged, this, &ScreenActivity::update);
        connect(window, &QObject::destroyed, this, &ScreenActivity::update, Qt::QueuedConnection);
        if (!m_drewFrame) {
            // Swapped on the render thread; the work runs on this one.
            connect(window, &QQuickWindow::frameSwapped, this, &ScreenActivity::firstFrameDrawn,
                    Qt::QueuedConnection);
        }
        if (qEnvironmentVariableIsSet("QEMI_FRAME_STATS")) {
            countFrames(window);
        }
    }
    update();
}

void ScreenActivity::afterFirstFrame(std::function<void()> work) {
    // Tests m_ranWork, not m_drewFrame, because the timer may have released the work without a
    // frame. Queuing means work never runs inside the caller's own call.
    if (m_ranWork) {
        QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
        return;
    }
    // Only the first piece starts the timer: pieces given at 0 and 1500 ms both run by about 2000
    // ms.
    if (m_afterFirstFrame.empty()) {
        // Without a window that draws (none yet, one started minimised, a start-up that failed),
        // the work is held back no longer than this.
        QTimer::singleShot(kWorkWithoutFirstFrameMs, this, &ScreenActivity::runWorkAfterFirstFrame);
    }
    m_afterFirstFrame.push_back(std::move(work));
}

void ScreenActivity::firstFrameDrawn() {
    // Further swaps may already be queued when the signal is disconnected, so this can be called
    // again.
    if (m_drewFrame) {
        return;
    }
    m_drewFrame = true;
    if (m_window) {
        disconnect(qobject_cast<QQuickWindow*>(m_window.data()), &QQuickWindow::frameSwapped, this,
                   &ScreenActivity::firstFrameDrawn);
    }
    runWorkAfterFirstFrame();
}

void ScreenActivity::runWorkAfterFirstFrame() {
    if (m_ranWork) {
        return;
    }
    // The flag is set and the list moved out before anything runs, so work that itself calls
    // afterFirstFrame is queued and does not alter the vector being walked.
    m_ranWork = true;
    const std::vector<std::function<void()>> work = std::exchange(m_afterFirstFrame, {});
    for (const auto& w : work) {
        w();
    }
}

bool ScreenActivity::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Expose:
    case QEvent::Show:
    case QEvent::Hide:
        // The window's own handling runs first; its exposure is known after it.
        QMetaObject::invokeMethod(this, &ScreenActivity::update, Qt::QueuedConnection);
        break;
    default:
        break;
    }
    // Events are only observed, never consumed, so the window still handles them.
    return QObject::eventFilter(watched, event);
}

void ScreenActivity::update() {
    bool shown = true;
    if (m_window) {
        const QWindow::Visibility v = m_window->visibility();
        shown = m_window->isExposed() && v != QWindow::Minimized && v != QWindow::Hidden;
    }
    if (shown != m_shown) {
        m_shown = shown;
        emit shownChanged();
    }
}

void ScreenActivity::countFrames(QQuickWindow* window) {
    // Frames are swapped on the render thread and counted on this one.
    auto frames = std::make_shared<std::atomic<int>>(0);
    const bool each = qgetenv("QEMI_FRAME_STATS") == "each";
    // The direct connection runs this on the thread that swaps, which is why the counter is
    // atomic; both lambdas share its ownership.
    connect(
        window, &QQuickWindow::frameSwapped, window,
        [frames, each]() {
            ++*frames;
            if (each) {
                std::fputs("frame\n", stdout);
                std::fflush(stdout);
            }
        },
        Qt::DirectConnection);
    auto* second = new QTimer(window);
    connect(second, &QTimer::timeout, window, [frames]() {
        // Reading and resetting are one step, so a frame swapped meanwhile counts towards the next
        // second.
        std::printf("frames-per-second %d\n", frames->exchange(0));
        std::fflush(stdout);
    });
    second->start(1000);
}

} // namespace qemi
