#pragma once

#include "app/core/timing.h"

#include <QList>
#include <QPointer>

namespace qemi {

// A timing whose clock moves only when advance() or setNow() is called. Timers fire in order of
// their due time, and at each firing the clock reads that due time; a timer whose due time
// setNow() jumped past fires late, at the current time. Used by tests and benchmarks.
class ManualTiming final : public Timing {
public:
    explicit ManualTiming(qint64 startMs = 1'700'000'000'000);
    ~ManualTiming() override;

    qint64 nowMs() const override { return m_now; }
    // One clock: setNow() moves deadlines as well as dates.
    qint64 monotonicMs() const override { return m_now; }
    std::unique_ptr<AppTimer> createTimer() override;

    void setNow(qint64 ms) { m_now = ms; }
    // Moves the clock forward by ms, firing every timer that falls due on the way. Queued
    // events posted by a firing timer are delivered before the next timer fires.
    void advance(qint64 ms);
    int activeTimerCount() const;

private:
    friend class ManualTimer;
    qint64 m_now;
    QList<QPointer<class ManualTimer>> m_timers;
};

} // namespace qemi
