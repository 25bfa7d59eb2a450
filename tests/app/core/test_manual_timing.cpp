#include "app/core/manual_timing.h"

#include <QSignalSpy>
#include <QTest>

using namespace qemi;

// The tests' clock: timers fire in order as it advances, and a timer that outlives its clock (a
// request left over from an earlier test) can still be started and stopped, and never fires.
class TestManualTiming : public QObject {
    Q_OBJECT

private slots:
    void timersFireInOrder() {
        ManualTiming timing(1000);
        auto late = timing.createTimer();
        auto early = timing.createTimer();
        QList<QString> fired;
        connect(late.get(), &AppTimer::timeout, this, [&] { fired << "late"; });
        connect(early.get(), &AppTimer::timeout, this, [&] { fired << "early"; });
        late->start(500, false);
        early->start(100, false);
        timing.advance(499);
        QCOMPARE(fired, QList<QString>{"early"});
        timing.advance(1);
        QCOMPARE(fired, (QList<QString>{"early", "late"}));
        QCOMPARE(timing.nowMs(), 1500);
    }

    void timerOutlivesItsClock() {
        std::unique_ptr<AppTimer> timer;
        {
            ManualTiming timing;
            timer = timing.createTimer();
            timer->start(100, false);
        }
        QSignalSpy fired(timer.get(), &AppTimer::timeout);
        timer->start(10, true);
        QVERIFY(timer->isActive());
        ManualTiming next;
        next.advance(1000);
        QCOMPARE(fired.size(), 0);
        timer->stop();
        QVERIFY(!timer->isActive());
    }
};

QTEST_GUILESS_MAIN(TestManualTiming)
#include "test_manual_timing.moc"
