#include "app/core/manual_timing.h"
#include "app/modules/widgets/toast_model.h"
#include "test_environment.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <memory>

using namespace qemi;

// The toasts on screen: rows in the order shown, each closing by itself after its lifetime or
// when dismissed, checked on a manual clock with the model tester watching every change.
class TestToastModel : public QObject {
    Q_OBJECT

    std::unique_ptr<ManualTiming> m_timing;
    std::unique_ptr<QAbstractItemModelTester> m_tester;

    static ToastModel& model() { return ToastModel::instance(); }
    static QStringList titles() {
        QStringList list;
        for (int row = 0; row < model().rowCount(); ++row) {
            list << model().titleAt(row);
        }
        return list;
    }

private slots:
    void init() {
        test::resetAppState();
        m_timing = std::make_unique<ManualTiming>();
        Timing::install(m_timing.get());
        m_tester = std::make_unique<QAbstractItemModelTester>(
            &model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    }
    void cleanup() {
        m_tester.reset();
        model().clear();
        Timing::install(nullptr);
        m_timing.reset();
    }

    void rowsCarryKindTitleAndId() {
        showNotification(ToastModel::Error, "Unauthenticated.");
        showNotification(ToastModel::Success, "Quiz submitted successfully");
        QCOMPARE(model().rowCount(), 2);
        const QModelIndex first = model().index(0, 0);
        const QModelIndex second = model().index(1, 0);
        QCOMPARE(first.data(ToastModel::KindRole).toInt(), int(ToastModel::Error));
        QCOMPARE(first.data(ToastModel::TitleRole).toString(), QString("Unauthenticated."));
        QCOMPARE(second.data(ToastModel::KindRole).toInt(), int(ToastModel::Success));
        QVERIFY(first.data(ToastModel::IdRole).toInt() != second.data(ToastModel::IdRole).toInt());
        const QHash<int, QByteArray> roles = model().roleNames();
        QCOMPARE(roles.value(ToastModel::KindRole), QByteArray("kind"));
        QCOMPARE(roles.value(ToastModel::TitleRole), QByteArray("title"));
        QCOMPARE(roles.value(ToastModel::IdRole), QByteArray("toastId"));
        // Outside the rows there is nothing.
        QVERIFY(!model().index(2, 0).isValid());
        QCOMPARE(model().titleAt(2), QString());
        QCOMPARE(model().titleAt(-1), QString());
    }

    // Eight seconds each: at 7999 ms a toast is there, at 8000 ms it is gone.
    void eachToastClosesAfterItsOwnLifetime() {
        showNotification(ToastModel::Info, "first");
        m_timing->advance(1000);
        showNotification(ToastModel::Info, "second");
        m_timing->advance(7999 - 1000);
        QCOMPARE(titles(), QStringList({"first", "second"}));
        m_timing->advance(1);
        QCOMPARE(titles(), QStringList{"second"});
        m_timing->advance(1000 - 1);
        QCOMPARE(titles(), QStringList{"second"});
        m_timing->advance(1);
        QVERIFY(titles().isEmpty());
        QCOMPARE(m_timing->activeTimerCount(), 0);
    }

    void dismissRemovesOnlyThatToast() {
        for (const char* title : {"a", "b", "c"}) {
            showNotification(ToastModel::Info, title);
        }
        const int middle = model().index(1, 0).data(ToastModel::IdRole).toInt();
        QSignalSpy removed(&model(), &QAbstractItemModel::rowsRemoved);
        model().dismiss(middle);
        QCOMPARE(titles(), QStringList({"a", "c"}));
        QCOMPARE(removed.size(), 1);
        // An id that is gone, or never was, changes nothing.
        model().dismiss(middle);
        model().dismiss(-1);
        QCOMPARE(removed.size(), 1);
        // The dismissed toast's timer no longer runs: the lifetime ends the other two only.
        QCOMPARE(m_timing->activeTimerCount(), 2);
        m_timing->advance(ToastModel::kLifetimeMs);
        QVERIFY(titles().isEmpty());
        QCOMPARE(removed.size(), 3);
    }

    void clearRemovesEverything() {
        showNotification(ToastModel::Error, "x");
        showNotification(ToastModel::Error, "y");
        model().clear();
        QCOMPARE(model().rowCount(), 0);
        QCOMPARE(m_timing->activeTimerCount(), 0);
        // A toast after clearing starts its own lifetime.
        showNotification(ToastModel::Error, "z");
        m_timing->advance(ToastModel::kLifetimeMs);
        QCOMPARE(model().rowCount(), 0);
    }
};

QEMI_TEST_MAIN(TestToastModel)
#include "test_toast_model.moc"
