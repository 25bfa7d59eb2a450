#include "app/core/manual_timing.h"

#include <QCoreApplication>
#include <limits>

namespace qemi {

class ManualTimer final : public AppTimer {
public:
    explicit ManualTimer(ManualTiming* owner) : m_owner(owner) {}
    void start(int intervalMs, bool repeating) override {
        m_interval = intervalMs;
        m_repeating = repeating;
        // A timer that outlived its clock (a request of an earlier test) never falls due.
        m_due = m_owner ? m_owner->m_now + intervalMs : std::numeric_limits<qint64>::max();
        m_active = true;
    }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }
    int interval() const override { return m_interval; }

    ManualTiming* m_owner;
    qint64 m_due = 0;
    int m_interval = 0;
    bool m_repeating = false;
    bool m_active = false;
};

ManualTiming::ManualTiming(qint64 startMs) : m_now(startMs) {}

ManualTiming::~ManualTiming() {
    for (const auto& t : std::as_const(m_timers)) {
        if (t) {
            t->m_owner = nullptr;
        }
    }
}

std::unique_ptr<AppTimer> ManualTiming::createTimer() {
    auto t = std::make_unique<ManualTimer>(this);
    m_timers.append(t.get());
    return t;
}

int ManualTiming::activeTimerCount() const {
    int n = 0;
    for (const auto& t : m_timers) {
        if (t && t->m_active) {
            ++n;
        }
    }
    return n;
}

void ManualTiming::advance(qint64 ms) {
    const qint64 end = m_now + ms;
    for (;;) {
        m_timers.removeIf([](const QPointer<ManualTimer>& t) { return t.isNull(); });
        ManualTimer* next = nullptr;
        for (const auto& t : m_timers) {
            if (t->m_active && t->m_due <= end && (!next || t->m_due < next->m_due)) {
                next = t;
            }
        }
        if (!next) {
            break;
        }
        // A timer the clock has already passed (setNow() jumped ahead, as a suspended machine's
        // clock does) fires late, at the current time, and a repeating one skips what it missed.
        m_now = qMax(m_now, next->m_due);
        if (next->m_repeating) {
            next->m_due =
                qMax(next->m_due, m_now - qMax(1, next->m_interval)) + qMax(1, next->m_interval);
        } else {
            next->m_active = false;
        }
        emit next->timeout();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    m_now = end;
    QCoreApplication::sendPostedEvents();
}

} // namespace qemi
