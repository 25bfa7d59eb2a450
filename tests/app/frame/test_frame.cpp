#include "app/common/storage/storage.h"
#include "app/common/util/utils.h"
#include "app/core/manual_timing.h"
#include "app/core/navigator.h"
#include "app/core/registry.h"
#include "app/modules/widgets/api_interface_controller.h"
#include "app/modules/widgets/toast_model.h"
#include "app/my_app.h"
#include "app/platform/platform_setup.h"
#include "app/routes/app_pages.h"
#include "test_environment.h"
#include "test_waits.h"

#include <QAbstractItemModelTester>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQuickTest/quicktest.h>

using namespace qemi;

// The whole window, as the program builds it.
class TestFrame : public QObject {
    Q_OBJECT

    std::unique_ptr<MyApp> m_app;
    QQuickWindow* m_window = nullptr;
    QTemporaryDir m_dir;
    std::unique_ptr<QAbstractItemModelTester> m_toastTester;

    QList<QQuickItem*> items(const QString& name) const { return test::findItems(m_window, name); }
    QList<QQuickItem*> visibleItems(const QString& name) const {
        return test::findItems(m_window, name, true);
    }
    // Whether the page stack has finished moving pages (it takes no input while busy).
    bool pagesSettled() const {
        QObject* stack = m_window->findChild<QObject*>("rootNavigator");
        return stack && !stack->property("busy").toBool();
    }
    // With QEMI_SCREENSHOT_DIR set, saves the window once its transitions have settled.
    void saveShot(const QString& name) { test::saveScreenshot(m_window, name); }

private slots:
    void initTestCase() {
        configureApplication();
        m_toastTester = std::make_unique<QAbstractItemModelTester>(
            &ToastModel::instance(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        m_app = std::make_unique<MyApp>(nullptr, std::nullopt);
        m_app->start();
        m_window = qobject_cast<QQuickWindow*>(m_app->engine()->rootObjects().value(0));
        QVERIFY(m_window);
        // The window's first frame holds the landing screen's first words alone; the frame with
        // its navigator comes once that frame is drawn, and the first page takes the words'
        // place.
        QQuickItem* notice = items("firstFrameNotice").value(0);
        QVERIFY(notice && notice->isVisible());
        QCOMPARE(notice->property("text").toString(),
                 QString("Please wait while we check for Authorization session!"));
        QVERIFY(!m_window->findChild<QObject*>("rootNavigator"));
        QVERIFY(!m_app->isFrameBuilt());
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        QVERIFY(test::waitForFrameBuilt(*m_app));
        QVERIFY(m_window->findChild<QObject*>("rootNavigator"));
        QVERIFY(!notice->isVisible());
    }
    void cleanupTestCase() {
        m_app.reset();
        Timing::install(nullptr);
    }

    void firstScreenWithoutATokenIsSignIn() {
        QCOMPARE(m_window->title(), QString("QEMI"));
        QTRY_COMPARE(Navigator::instance().stackNames(0), QStringList{"/loginView"});
        QTRY_VERIFY(pagesSettled());
        // The landing screen went with its route, and so did its controller.
        QTRY_VERIFY(!Registry::instance().has("LandingController"));
        QVERIFY(Registry::instance().has("HomeController"));
        saveShot("first-screen");
    }

    void toastsStackAtTheTopRightAndCloseAfterEightSeconds() {
        ManualTiming timing;
        Timing::install(&timing);
        showNotification(ToastModel::Error, "Unauthenticated.");
        showNotification(ToastModel::Success, "Quiz submitted successfully");
        showNotification(ToastModel::Info, "No meeting link is available yet");
        QTRY_COMPARE(visibleItems("toastCard").size(), 3);
        // The column lays its cards out when the window polishes it.
        QVERIFY(QQuickTest::qWaitForPolish(m_window));
        QList<QQuickItem*> cards = visibleItems("toastCard");
        std::sort(cards.begin(), cards.end(), [](QQuickItem* a, QQuickItem* b) {
            return a->mapToScene({}).y() < b->mapToScene({}).y();
        });
        for (QQuickItem* card : cards) {
            const QPointF topLeft = card->mapToScene({});
            QVERIFY(topLeft.x() + card->width() >= m_window->width() - 20); // at the right
            QVERIFY(topLeft.y() < m_window->height() / 2);                  // at the top
        }
        QCOMPARE(cards[0]->property("title").toString(), QString("Unauthenticated."));
        QVERIFY(cards[1]->mapToScene({}).y() >= cards[0]->mapToScene({}).y() + cards[0]->height());
        saveShot("toasts");
        timing.advance(7999); // eight seconds on screen: there at 7999 ms, gone at 8000 ms
        QCOMPARE(ToastModel::instance().rowCount(), 3);
        timing.advance(1);
        QCOMPARE(ToastModel::instance().rowCount(), 0);
        QTRY_COMPARE(visibleItems("toastCard").size(), 0);
        Timing::install(nullptr);
    }

    void pageThatFailsToBuildShowsItsErrorAndTheWindowStaysUsable() {
        const QString broken = m_dir.path() + "/BrokenPage.qml";
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("import QtQuick\nItem { this is not qml }\n");
        file.close();
        QList<RouteDef> routes = AppPages::routes();
        routes.append({"/broken", QUrl::fromLocalFile(broken), nullptr, "default", {}});
        Navigator::instance().setRoutes(routes);

        Navigator::instance().toNamed("/broken");
        QTRY_COMPARE(visibleItems("pageError").size(), 1);
        const QString text = visibleItems("pageError").first()->property("errorText").toString();
        QVERIFY2(text.contains("BrokenPage.qml"), qPrintable(text));
        QTRY_VERIFY(pagesSettled());
        saveShot("page-error");
        // The window still works: going back shows the sign-in screen again.
        QVERIFY(Navigator::instance().back(0));
        QTRY_COMPARE(visibleItems("pageError").size(), 0);
        QTRY_VERIFY(!visibleItems("continueToGoogle").isEmpty());
    }

    // A page whose controller was never registered is not built with a missing controller: the
    // error placeholder names the route and says so, and the window stays usable.
    void pageWithoutItsControllerShowsTheError() {
        class UnregisteredController : public QObject {};
        QList<RouteDef> routes = AppPages::routes();
        routes.append({"/needsController", AppPages::placeholderPage(), nullptr, "default",
                       Registry::resolver<UnregisteredController>()});
        Navigator::instance().setRoutes(routes);

        Navigator::instance().toNamed("/needsController");
        QTRY_COMPARE(visibleItems("pageError").size(), 1);
        const QString text = visibleItems("pageError").first()->property("errorText").toString();
        QVERIFY2(text.contains("/needsController") && text.contains("not registered"),
                 qPrintable(text));
        QVERIFY(Navigator::instance().back(0));
        QTRY_COMPARE(visibleItems("pageError").size(), 0);
        QTRY_VERIFY(!visibleItems("continueToGoogle").isEmpty());
    }

    // A retry builds the navigator anew: a new page stack showing the same page, ready for
    // input; the retry panel itself never shows.
    void retryRebuildsTheContent() {
        QQuickItem* panel = items("retryPanel").value(0);
        QVERIFY(panel);
        QPointer<QObject> before = m_window->findChild<QObject*>("rootNavigator");
        QVERIFY(before);
        QPointer<QQuickItem> pageBefore = visibleItems("continueToGoogle").value(0);
        QVERIFY(pageBefore);
        Registry::instance().find<ApiInterfaceController>()->onRetryTap();
        QTRY_VERIFY(!before);
        QTRY_VERIFY(!pageBefore);
        QObject* after = m_window->findChild<QObject*>("rootNavigator");
        QVERIFY(after);
        QTRY_COMPARE(visibleItems("continueToGoogle").size(), 1);
        QTRY_VERIFY(pagesSettled());
        QVERIFY(!panel->isVisible());
        QCOMPARE(Navigator::instance().currentRoute(0), QString("/loginView"));
        // The new stack follows the navigator as the old one did.
        const int depth = after->property("depth").toInt();
        Navigator::instance().toNamed("/loginView");
        QTRY_COMPARE(after->property("depth").toInt(), depth + 1);
        QVERIFY(Navigator::instance().back(0));
        QTRY_COMPARE(after->property("depth").toInt(), depth);
    }

    // Text from the portal in a toast is shown as written: markup in it is neither applied nor
    // followed (no bold, no line break, no image fetched).
    void toastTextIsPlain() {
        ToastModel::instance().clear();
        showNotification(ToastModel::Error, "A");
        showNotification(ToastModel::Error, "<b>A</b><br>B");
        QQuickItem* plain = nullptr;
        QQuickItem* marked = nullptr;
        QTRY_VERIFY([&] {
            for (QQuickItem* label : visibleItems("toastTitle")) {
                (label->property("text").toString() == "A" ? plain : marked) = label;
            }
            return plain && marked;
        }());
        QCOMPARE(marked->property("lineCount").toInt(), 1);
        QVERIFY2(marked->property("contentWidth").toReal() >
                     5 * plain->property("contentWidth").toReal(),
                 "the tags are not shown as text");
        ToastModel::instance().clear();
    }

    void exitDialogOnRequest() {
        // The dialog is built when first asked for.
        QVERIFY(!m_window->findChild<QObject*>("exitAppDialog"));
        Utils::showExitAppDialog();
        QObject* dialog = nullptr;
        QTRY_VERIFY((dialog = m_window->findChild<QObject*>("exitAppDialog")));
        QTRY_VERIFY(dialog->property("visible").toBool());
        QCOMPARE(dialog->property("title").toString(), QString("Exit App?"));
        saveShot("exit-dialog");
        QMetaObject::invokeMethod(dialog, "close");
        QTRY_VERIFY(!dialog->property("visible").toBool());
        // Asked again, the same dialog opens again.
        Utils::showExitAppDialog();
        QTRY_VERIFY(dialog->property("visible").toBool());
        QMetaObject::invokeMethod(dialog, "close");
    }
};

QEMI_TEST_MAIN(TestFrame)
#include "test_frame.moc"
