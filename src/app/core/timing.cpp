#include "app/core/timing.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#if defined(Q_OS_LINUX)
#include <time.h>
#endif

namespace qemi {
namespace {

class SystemTimer final : public AppTimer {
public:
    SystemTimer() {
        connect(&m_timer, &QTimer::timeout, this, &AppTimer::timeout);
        m_timer.setTimerType(Qt::PreciseTimer);
    }
    void start(int intervalMs, bool repeating) override {
        m_timer.setSingleShot(!repeating);
        m_timer.start(intervalMs);
    }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }
    int interval() const override { return m_timer.interval(); }

private:
    QTimer m_timer;
};

class SystemTiming final : public Timing {
public:
    SystemTiming() { m_steady.start(); }
    qint64 nowMs() const override { return QDateTime::currentMSecsSinceEpoch(); }
    qint64 monotonicMs() const override {
#if defined(Q_OS_LINUX)
        // The boot-time clock, unlike the plain monotonic one, counts a suspended laptop's sleep.
        timespec ts{};
        if (clock_gettime(CLOCK_BOOTTIME, &ts) == 0) {
            return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
        }
#endif
        // Elsewhere the steady clock (it counts sleep on Windows and macOS).
        return m_steady.elapsed();
    }
    std::unique_ptr<AppTimer> createTimer() override {
        return std::make_unique<SystemTimer>();
    }

private:
    QElapsedTimer m_steady;
};

SystemTiming& systemTiming() {
    static SystemTiming t;
    return t;
}

Timing* g_current = nullptr;

} // namespace

void discardTimer(std::unique_ptr<AppTimer>& timer) {
    if (timer) {
        timer->stop();
        timer.release()->deleteLater();
    }
}

Timing& Timing::current() {
    return g_current ? *g_current : systemTiming();
}

void Timing::install(Timing* t) {
    g_current = t;
}

void Timing::singleShot(int delayMs, QObject* context, std::function<void()> fn) {
    // The timer lives as a child of the context, so it dies with it and never fires late.
    AppTimer* timer = createTimer().release();
    timer->setParent(context);
    QObject::connect(timer, &AppTimer::timeout, context, [timer, fn = std::move(fn)]() {
        timer->deleteLater();
        fn();
    });
    timer->start(delayMs, false);
}

} // namespace qemi
