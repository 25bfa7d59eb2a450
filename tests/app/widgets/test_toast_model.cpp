#include "app/core/manual_timing.h"
#include "app/modules/widgets/toast_model.h"
#include "recording_desktop.h"
#include "test_environment.h"
#include "test_files.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <memory>

using namespace qemi;

// The toasts on screen: rows in the order shown, each closing by itself after its lifetime or
// when dismissed, checked on a manual clock with the model tester watching every change.
class TestToastModel : public QObject {
    Q_OBJECT

    std::unique_ptr<ManualTiming> m_timing;
    std::unique_ptr<QAbstractItemModelTester> m_tester;

    static ToastModel& model() { return ToastModel::instance(); }
    static int idAt(int row) { return model().index(row, 0).data(ToastModel::IdRole).toInt(); }
    static QVariantList actionsAt(int row) {
        return model().index(row, 0).data(ToastModel::ActionsRole).toList();
    }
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

    // A toast's buttons: listed with their labels and screen-reader names; pressing one runs
    // its action once and closes that toast alone; an index or id that is not there does nothing.
    void actionsRunOnceAndCloseTheirToast() {
        QStringList ran;
        model().show(ToastModel::Success, "Saved", "notes.pdf",
                     {{"Open", "Open notes.pdf", [&ran]() { ran << "open"; }},
                      {"Show in folder", "Show notes.pdf in folder", [&ran]() { ran << "show"; }}});
        showNotification(ToastModel::Info, "other");
        QCOMPARE(model().index(0, 0).data(ToastModel::DetailRole).toString(), QString("notes.pdf"));
        QCOMPARE(model().index(1, 0).data(ToastModel::DetailRole).toString(), QString());
        QVERIFY(actionsAt(1).isEmpty());
        const QVariantList actions = actionsAt(0);
        QCOMPARE(actions.size(), 2);
        QCOMPARE(actions.at(1).toMap().value("label").toString(), QString("Show in folder"));
        QCOMPARE(actions.at(1).toMap().value("accessibleName").toString(),
                 QString("Show notes.pdf in folder"));
        QCOMPARE(model().roleNames().value(ToastModel::ActionsRole), QByteArray("actions"));
        QCOMPARE(model().roleNames().value(ToastModel::DetailRole), QByteArray("detail"));

        const int id = idAt(0);
        model().trigger(id, 2);
        model().trigger(id, -1);
        model().trigger(idAt(1), 0);
        QVERIFY(ran.isEmpty());
        QCOMPARE(model().rowCount(), 2);
        model().trigger(id, 1);
        QCOMPARE(ran, QStringList{"show"});
        QCOMPARE(titles(), QStringList{"other"});
        // Gone: a second press (a double click) runs nothing.
        model().trigger(id, 0);
        QCOMPARE(ran, QStringList{"show"});
    }

    // Held (pointed at or focused), a toast outlives its 8 seconds; let go, it has its full
    // lifetime again. Holding one toast keeps no other.
    void aHeldToastWaitsForTheStudent() {
        showNotification(ToastModel::Info, "held");
        showNotification(ToastModel::Info, "free");
        m_timing->advance(5000);
        model().hold(idAt(0), true);
        m_timing->advance(ToastModel::kLifetimeMs * 3);
        QCOMPARE(titles(), QStringList{"held"});
        model().hold(idAt(0), false);
        m_timing->advance(ToastModel::kLifetimeMs - 1);
        QCOMPARE(titles(), QStringList{"held"});
        m_timing->advance(1);
        QVERIFY(titles().isEmpty());
        model().hold(12345, true); // gone or never there: nothing
    }

    // The toast of a saved file names it and hands its path to the desktop: "Open" to the
    // default program, "Show in folder" to the file manager. A file gone since, or one no
    // program opens, gives an error toast instead of silence.
    void savedFileToastHandsThePathToTheDesktop_data() {
        QTest::addColumn<int>("action");
        QTest::addColumn<bool>("fileThere");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("errorToast");
        QTest::newRow("open") << 0 << true << true << "open"
                              << "";
        QTest::newRow("show in folder") << 1 << true << true << "show"
                                        << "";
        QTest::newRow("no program opens it") << 0 << true << false << "open"
                                             << "No program could open Week 1 (1).pdf.";
        QTest::newRow("open, file gone") << 0 << false << true << ""
                                         << "Week 1 (1).pdf is no longer in its folder.";
        QTest::newRow("show, file gone") << 1 << false << true << ""
                                         << "Week 1 (1).pdf is no longer in its folder.";
    }
    void savedFileToastHandsThePathToTheDesktop() {
        QFETCH(int, action);
        QFETCH(bool, fileThere);
        QFETCH(bool, opens);
        QFETCH(QString, call);
        QFETCH(QString, errorToast);
        test::RecordingDesktop desktop;
        desktop.opens = opens;
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath("Week 1 (1).pdf");
        QVERIFY(!test::writeFile(path, "%PDF-1.4").isEmpty());
        showSavedFile("Your file has been downloaded, Please find them in your Documents.", path);
        QCOMPARE(model().rowCount(), 1);
        QCOMPARE(model().index(0, 0).data(ToastModel::KindRole).toInt(), int(ToastModel::Success));
        QCOMPARE(model().index(0, 0).data(ToastModel::DetailRole).toString(),
                 QString("Week 1 (1).pdf"));
        QCOMPARE(actionsAt(0).at(0).toMap().value("label").toString(), QString("Open"));
        QCOMPARE(actionsAt(0).at(0).toMap().value("accessibleName").toString(),
                 QString("Open Week 1 (1).pdf"));
        if (!fileThere) {
            QVERIFY(QFile::remove(path));
        }
        model().trigger(idAt(0), action);
        QCOMPARE(desktop.calls, call.isEmpty() ? QStringList() : QStringList{call + ' ' + path});
        QCOMPARE(titles(), errorToast.isEmpty() ? QStringList() : QStringList{errorToast});
        if (!errorToast.isEmpty()) {
            QCOMPARE(model().index(0, 0).data(ToastModel::KindRole).toInt(),
                     int(ToastModel::Error));
        }
    }
};

QEMI_TEST_MAIN(TestToastModel)
#include "test_toast_model.moc"
