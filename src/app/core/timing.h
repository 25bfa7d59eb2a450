#pragma once

#include <QObject>
#include <QtGlobal>
#include <functional>
#include <memory>

namespace qemi {

// A timer that comes from the timing seam. Controllers never create QTimer directly, so tests
// can run polls, ticks and countdowns in milliseconds and check the exact sequence.
class AppTimer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void start(int intervalMs, bool repeating) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    virtual int interval() const = 0;

signals:
    void timeout();
};

// Stops a timer and lets it go: it may be the one whose tick is running, so it is deleted later.
void discardTimer(std::unique_ptr<AppTimer>& timer);

// The one seam through which the program reads "now" and creates timers.
class Timing {
public:
    virtual ~Timing() = default;
    virtual qint64 nowMs() const = 0;
    // Milliseconds from a fixed point in the past on a clock that never goes back and that goes
    // on while the machine sleeps (where the system offers one): for deadlines, not dates.
    virtual qint64 monotonicMs() const = 0;
    virtual std::unique_ptr<AppTimer> createTimer() = 0;

    // Runs fn once after delayMs, unless context is destroyed first.
    void singleShot(int delayMs, QObject* context, std::function<void()> fn);

    // The timing in force; the system clock and Qt timers unless a test installed another.
    static Timing& current();
    // Installs t (not owned) as the timing in force; nullptr restores the system timing.
    static void install(Timing* t);
};

} // namespace qemi
