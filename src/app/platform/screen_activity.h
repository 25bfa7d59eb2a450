#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <qqmlintegration.h>
#include <vector>

class QQmlEngine;
class QJSEngine;
class QWindow;
class QQuickWindow;

namespace qemi {

// Whether the student can see the program's window: shown on screen, not minimised, hidden or
// unmapped. What moves without end (the announcement, loading indicators) runs only while it is
// shown, so a window nobody can see costs nothing. Until a window is watched, it counts as shown.
//
// With QEMI_FRAME_STATS set, the watched window also prints the frames it drew in each second
// ("frames-per-second N") for the idle benchmark; with QEMI_FRAME_STATS=each also a line "frame"
// for every frame (the start-up benchmark).
class ScreenActivity : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
public:
    static ScreenActivity& instance();
    static ScreenActivity* create(QQmlEngine*, QJSEngine*);

    // Follows this window from now on (the program's one main window).
    void watch(QQuickWindow* window);
    bool shown() const { return m_shown; }
    // Runs work on this thread once the watched window has drawn its first frame (at once, queued,
    // if it has): what only later screens need waits until the student sees the first one, but
    // no longer than kWorkWithoutFirstFrameMs after the first such work was given.
    void afterFirstFrame(std::function<void()> work);

    static constexpr int kWorkWithoutFirstFrameMs = 2000;

signals:
    void shownChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ScreenActivity() = default; // only instance(): QML would otherwise make one of its own
    void update();
    void countFrames(QQuickWindow* window);
    void firstFrameDrawn();
    void runWorkAfterFirstFrame();

    QPointer<QWindow> m_window;
    bool m_shown = true;
    bool m_drewFrame = false;
    bool m_ranWork = false;
    std::vector<std::function<void()>> m_afterFirstFrame;
};

} // namespace qemi
