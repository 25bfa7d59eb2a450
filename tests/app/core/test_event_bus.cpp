/*
 * Checks how the event bus hands events to its listeners: fire() just queues, and handlers run
 * when the event loop turns. So each test fires, calls processEvents(), and then compares what its
 * lambdas recorded. The tests share the bus that mainAppEventBus() returns, and a subscription is
 * tied to the QObject passed to listen().
 */
#include "app/common/events/event_bus.h"
#include "test_environment.h"

using namespace qemi;

class TestEventBus : public QObject {
    Q_OBJECT
private slots:
    void deliversLaterInFiringOrderAcrossKinds() {
        QObject owner;
        QList<AppEvent::Kind> seen;
        mainAppEventBus().listen(&owner, [&](AppEvent::Kind k) { seen << k; });
        // Four different kinds in a row, so a delivery that grouped or sorted events by kind would
        // fail the comparison below.
        mainAppEventBus().fire(AppEvent::StopFetchingQuiz);
        mainAppEventBus().fire(AppEvent::StopFetchingAssignment);
        mainAppEventBus().fire(AppEvent::StartFetchingQuiz);
        mainAppEventBus().fire(AppEvent::CloseDrawer);
        QVERIFY(seen.isEmpty()); // firing returns at once
        QCoreApplication::processEvents();
        QCOMPARE(seen, (QList<AppEvent::Kind>{AppEvent::StopFetchingQuiz,
                                              AppEvent::StopFetchingAssignment,
                                              AppEvent::StartFetchingQuiz, AppEvent::CloseDrawer}));
    }

    void everyListenerSeesEveryEvent() {
        QObject a, b;
        int countA = 0, countB = 0;
        mainAppEventBus().listen(&a, [&](AppEvent::Kind) { ++countA; });
        mainAppEventBus().listen(&b, [&](AppEvent::Kind) { ++countB; });
        mainAppEventBus().fire(AppEvent::LoginSuccess);
        mainAppEventBus().fire(AppEvent::LoginSuccess);
        QCoreApplication::processEvents();
        QCOMPARE(countA, 2);
        QCOMPARE(countB, 2);
    }

    void noReplayForLateListeners() {
        mainAppEventBus().fire(AppEvent::StartFetchingQuiz);
        // Drains the queue before the listener exists. Without this turn the event would still be
        // pending when late subscribes, and the test would no longer be about replay.
        QCoreApplication::processEvents();
        QObject late;
        int count = 0;
        mainAppEventBus().listen(&late, [&](AppEvent::Kind) { ++count; });
        QCoreApplication::processEvents();
        QCOMPARE(count, 0);
    }

    void destroyedListenerIsDropped() {
        int count = 0;
        auto* owner = new QObject;
        mainAppEventBus().listen(owner, [&](AppEvent::Kind) { ++count; });
        mainAppEventBus().fire(AppEvent::SetHome);
        // The event is already queued at this point, so a count of 0 shows that losing the owner
        // also cancels a pending delivery.
        delete owner; // before delivery
        QCoreApplication::processEvents();
        QCOMPARE(count, 0);
    }
};

QEMI_TEST_MAIN(TestEventBus)
#include "test_event_bus.moc"
