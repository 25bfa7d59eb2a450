#include "app/core/manual_timing.h"
#include "app/modules/assignments/controllers/assignment_controller.h"
#include "app/modules/home/controllers/static/sidebar_menu.h"
#include "app/platform/file_picker.h"
#include "home_window.h"
#include "local_portal_seed.h"
#include "quick_items.h"
#include "test_waits.h"
#include "window_test.h"

#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

using namespace qemi;
using qemi::test::childNamed;

// The assignments page in the whole window, signed in against the local portal: the grid and
// its columns, the narrow lists and their switch, a card's hand-in with its indicator.
class TestAssignmentView : public QObject, protected test::WindowTest {
    Q_OBJECT

    ManualTiming m_timing{QDateTime::currentMSecsSinceEpoch()};
    AssignmentController* m_controller = nullptr;
    QTemporaryDir m_files;

    void resize(int width) { QVERIFY(test::resizeWindow(m_window, width, 800)); }
    // A quick horizontal drag across the list, by dx pixels.
    void swipe(int dx) {
        QQuickItem* list = one("assignmentMover");
        QVERIFY(list);
        const QPoint from =
            list->mapToScene(QPointF(list->width() / 2 - dx / 2, list->height() / 2)).toPoint();
        QTest::mousePress(m_window, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 10; ++step) {
            QTest::mouseMove(m_window, from + QPoint(dx * step / 10, 0), 5);
        }
        QTest::mouseRelease(m_window, Qt::LeftButton, {}, from + QPoint(dx, 0), 5);
    }
    // The switch's block and the list have finished moving.
    bool switchSettled() const {
        QQuickItem* mover = one("assignmentMover");
        QQuickItem* block = one("switchBlock");
        if (!mover || !block) {
            return false;
        }
        const qreal target = m_controller->isAssigned() ? 0 : block->parentItem()->width() / 2;
        return mover->x() == 0 && mover->opacity() == 1 && block->x() == target;
    }
    // The card of an assignment by its title, among the visible ones.
    QQuickItem* cardTitled(const QString& objectName, const QString& title) const {
        for (QQuickItem* card : shown(objectName)) {
            if (card->property("title").toString() == title) {
                return card;
            }
        }
        return nullptr;
    }

private slots:
    void initTestCase() {
        Timing::install(&m_timing);
        QVERIFY(m_portal.listen());
        QVERIFY(openWindow());
        m_home->updateSidebarMenu(SidebarMenu::assignment,
                                  m_home->sidebarMenu().at(SidebarMenu::assignment).toMap());
        QVERIFY(test::waitForPageTransition(m_window, "homeNavigator"));
        m_controller = Registry::instance().find<AssignmentController>();
        QVERIFY(m_controller);
        QTRY_VERIFY(!m_controller->assignments().isEmpty());
        QTRY_VERIFY(one("assignmentGrid"));
    }
    void cleanup() { FilePicker::instance().setAutomaticAnswer({}); }
    void cleanupTestCase() {
        m_shell.app.reset();
        Timing::install(nullptr);
    }

    // The grid from a window wider than 600; three columns once the grid's area is wider than
    // 1100 (a page of that width on its own: the screen here is 1280 wide, sidebar included).
    void breakpoints() {
        const auto check = [&](int windowWidth, bool isGrid) {
            resize(windowWidth);
            QTRY_COMPARE(one("assignmentGrid") != nullptr, isGrid);
            QCOMPARE(one("assignmentNarrow") != nullptr, !isGrid);
        };
        check(600, false);
        check(601, true);
        resize(1280);
        QTRY_COMPARE(one("assignmentGrid")->property("columns").toInt(), 2);
        test::saveScreenshot(m_window, "assignments-grid-1280");

        QQmlComponent component(m_shell.app->engine());
        component.setData("import Qemi.Assignments\nAssignmentSubView { height: 600 }",
                          QUrl("qrc:/test/page.qml"));
        for (const auto& [width, columns] : {std::pair{1100, 2}, std::pair{1101, 3}}) {
            std::unique_ptr<QObject> page(component.createWithInitialProperties(
                {{"controller", QVariant::fromValue(m_controller)}, {"width", width}}));
            QVERIFY2(page, qPrintable(component.errorString()));
            auto* grid = page->findChild<QQuickItem*>("assignmentGrid");
            QVERIFY(grid);
            QCOMPARE(grid->property("columns").toInt(), columns);
        }
    }

    // The narrow switch: "Submitted" shows the result cards, "Assigned" the cards to hand in.
    void narrowSwitch() {
        resize(500);
        QTRY_VERIFY(one("assignedList"));
        QVERIFY(!shown("assignedAssignmentCard").isEmpty());
        QTRY_VERIFY(switchSettled());
        test::saveScreenshot(m_window, "assignments-assigned-500");
        click(one("switchSubmitted"));
        QTRY_VERIFY(one("submittedList"));
        QVERIFY(!m_controller->isAssigned());
        QTRY_VERIFY(!shown("assignmentCard").isEmpty());
        QVERIFY(cardTitled("assignmentCard", "Landing Page Clone"));
        QTRY_VERIFY(switchSettled());
        test::saveScreenshot(m_window, "assignments-submitted-500");
        click(one("switchAssigned"));
        QTRY_VERIFY(one("assignedList"));
        QVERIFY(m_controller->isAssigned());
        // A swipe to the left shows the submitted list, one to the right the assigned list.
        swipe(-150);
        QTRY_VERIFY(!m_controller->isAssigned());
        swipe(150);
        QTRY_VERIFY(m_controller->isAssigned());
        resize(1280);
    }

    // A card's Submit is enabled only with a file chosen for that card; while its upload
    // travels, only that card shows the indicator, then the toast tells the outcome.
    void handInFromTheCard() {
        resize(1280);
        QTRY_VERIFY(cardTitled("assignedAssignmentCard", "Personal Profile Page"));
        QQuickItem* card = cardTitled("assignedAssignmentCard", "Personal Profile Page");
        QQuickItem* submit = childNamed(card, "submitButton");
        QVERIFY(submit);
        QVERIFY(!submit->isEnabled());
        const QString path = m_files.filePath("essay.pdf");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(2 * 1024 * 1024, 'x'));
        }
        FilePicker::instance().setAutomaticAnswer([path] { return std::optional<QString>(path); });
        click(childNamed(card, "fileButton"));
        QTRY_COMPARE(card->property("fileButtonLabel").toString(), QString("File Selected"));
        QVERIFY(submit->isEnabled());
        // Another card's Submit stays disabled: the file is this card's.
        QQuickItem* other = cardTitled("assignedAssignmentCard", "Styling a Recipe Card");
        QVERIFY(!childNamed(other, "submitButton")->isEnabled());

        m_portal.setFault("/api/assignment/submit", Fault::delay(1500));
        click(submit);
        QTRY_VERIFY(childNamed(card, "uploadIndicator")->isVisible());
        QVERIFY(!childNamed(other, "uploadIndicator")->isVisible());
        QTRY_VERIFY(childNamed(card, "uploadProgressText")->isVisible());
        test::saveScreenshot(m_window, "assignments-uploading-1280");
        QTRY_VERIFY_WITH_TIMEOUT(!childNamed(card, "uploadIndicator")->isVisible(), 10000);
        m_portal.clearFaults();
        QTRY_VERIFY(!shown("toastCard").isEmpty());
        test::saveScreenshot(m_window, "assignments-toast-1280");
        QCOMPARE(card->property("fileButtonLabel").toString(), QString("Upload File"));
    }
};

QEMI_TEST_MAIN(TestAssignmentView)
#include "test_assignment_view.moc"
