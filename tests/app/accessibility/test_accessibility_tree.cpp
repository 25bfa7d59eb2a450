#include "../player/playback_fixture.h"
#include "app/core/route_names.h"
#include "app/modules/home/controllers/static/sidebar_menu.h"
#include "app/modules/quiz/controllers/quiz_controller.h"
#include "home_window.h"
#include "quick_items.h"
#include "test_waits.h"
#include "window_test.h"

#include <QAccessible>
#include <QMetaEnum>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSet>

using namespace qemi;
using namespace qemi::test;

namespace {

// Tells every control built so far that a screen reader has come, as the platform does when one
// starts: each sets its role and name. (Under Xvfb no accessibility bus answers, so
// QAccessible::isActive() stays false and controls built later wait for the next call.)
void screenReaderArrives() {
    QAccessible::setActive(true);
}

// The roles of the things a student acts on: each needs a name a screen reader can say.
bool interactive(QAccessible::Role role) {
    switch (role) {
    case QAccessible::Button:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::EditableText:
    case QAccessible::Link:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::ComboBox:
    case QAccessible::PageTab:
    case QAccessible::MenuItem:
        return true;
    default:
        return false;
    }
}

QString roleName(QAccessible::Role role) {
    return QString::fromLatin1(QMetaEnum::fromType<QAccessible::Role>().valueToKey(role));
}

// "Button 'Play' (videoPlayPause)": how a step of a path reads in a failure.
QString describe(QAccessibleInterface* iface) {
    QString step = roleName(iface->role()) + " '" + iface->text(QAccessible::Name) + "'";
    if (iface->object() && !iface->object()->objectName().isEmpty()) {
        step += " (" + iface->object()->objectName() + ")";
    }
    return step;
}

QString itemPath(QQuickItem* item) {
    QStringList steps;
    for (int depth = 0; item && depth < 5; item = item->parentItem(), ++depth) {
        steps.prepend(item->objectName().isEmpty()
                          ? QString::fromLatin1(item->metaObject()->className())
                          : item->objectName());
    }
    return steps.join('/');
}

// The accessible name of the item holding the keyboard focus; its class when it has none.
QString focusedName(QQuickWindow* window) {
    screenReaderArrives();
    QQuickItem* item = window->activeFocusItem();
    QAccessibleInterface* iface = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    const QString name = iface ? iface->text(QAccessible::Name) : QString();
    return name.isEmpty() && item
               ? QString("<%1 %2>").arg(item->metaObject()->className(), item->objectName())
               : name;
}

} // namespace

// The accessibility tree of every screen of the real window, and the keyboard paths through
// it: the sidebar and header by Tab, a section by Enter or Space, the logout dialog closed by
// Escape, a quiz answered and submitted without the mouse.
class TestAccessibilityTree : public QObject, protected WindowTest {
    Q_OBJECT

    bool settle() {
        return QTest::qWaitFor([this] { return transitionsSettled(m_window); }, 10000) &&
               waitForNetworkIdle() && waitForFrame(m_window);
    }
    void openSection(int id) {
        m_home->updateSidebarMenu(id, m_home->sidebarMenu().at(id).toMap());
        QVERIFY(waitForPageTransition(m_window, "homeNavigator"));
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(m_window, key, modifiers);
    }
    // Presses Tab until the focused item is named so; false after a full round without it
    // (m_trail then holds the names passed).
    QStringList m_trail;
    bool tabTo(const QString& name) {
        m_trail.clear();
        for (int i = 0; i < 120; ++i) {
            press(Qt::Key_Tab);
            m_trail << focusedName(m_window);
            if (m_trail.last() == name) {
                return true;
            }
        }
        return false;
    }
    QObject* logoutDialog() const {
        const auto dialogs = m_window->findChildren<QObject*>("logoutDialog");
        return dialogs.value(0);
    }

    // Every interactive item below iface without a name, as its path; the items the tree shows
    // as named controls are collected.
    void walk(QAccessibleInterface* iface, const QString& path, QStringList& problems,
              QSet<QObject*>& controls, int depth = 0) {
        if (!iface || !iface->isValid() || iface->state().invisible || depth > 60) {
            return;
        }
        const QString here = path + " / " + describe(iface);
        const QAccessible::Role role = iface->role();
        if (interactive(role)) {
            if (iface->text(QAccessible::Name).trimmed().isEmpty()) {
                problems << here + ": no name";
            } else if (iface->object()) {
                controls.insert(iface->object());
            }
        }
        // A web page's own tree is the page's, built by the browser as it likes.
        if (iface->object() && iface->object()->inherits("QQuickWebEngineView")) {
            return;
        }
        for (int i = 0; i < iface->childCount(); ++i) {
            walk(iface->child(i), here, problems, controls, depth + 1);
        }
    }
    // Every shown clickable area (a hand pointer over it) that is not a named control of the
    // tree, or that Tab cannot reach.
    void clickables(QQuickItem* item, const QSet<QObject*>& controls, QStringList& problems) {
        if (!item->isVisible()) {
            return;
        }
        // A mouse area's own "enabled" (not the item's) says whether it takes clicks.
        if (item->inherits("QQuickMouseArea") && item->property("enabled").toBool() &&
            item->cursor().shape() == Qt::PointingHandCursor) {
            QQuickItem* control = item;
            while (control && !controls.contains(control)) {
                control = control->parentItem();
            }
            if (!control) {
                problems << itemPath(item) + ": a clickable area without a role and a name";
            } else if (!control->activeFocusOnTab() &&
                       QAccessible::queryAccessibleInterface(control)->role() !=
                           QAccessible::RadioButton) {
                // (A question's options are one Tab stop; the arrow keys reach the others.)
                problems << itemPath(item) + " '" +
                                QAccessible::queryAccessibleInterface(control)->text(
                                    QAccessible::Name) +
                                "': a control that Tab does not reach";
            }
        }
        for (QQuickItem* child : item->childItems()) {
            clickables(child, controls, problems);
        }
    }

    void openScreen(const QString& screen) {
        // The sections a sidebar entry opens, and an item that shows each has loaded.
        static const QHash<QString, QPair<int, QString>> sections{
            {"home", {SidebarMenu::home, "welcomeCard"}},
            {"quiz list", {SidebarMenu::quiz, "quizStartButton"}},
            {"assignments", {SidebarMenu::assignment, "fileButton"}},
            {"contact us", {12, "messageField"}},
            {"files", {5, "fileDownloadButton"}},
            {"course notes", {7, "noteCard"}},
            {"certificate", {8, "certificateImage"}},
            {"profile", {SidebarMenu::profile, "profileForm"}},
            {"feedback", {11, "messageInput"}},
        };
        if (sections.contains(screen)) {
            openSection(sections[screen].first);
            QTRY_VERIFY_WITH_TIMEOUT(!shown(sections[screen].second).isEmpty(), 10000);
        } else if (screen == "videos") {
            openSection(SidebarMenu::videos);
        } else if (screen == "lecture") {
            m_home->catalogue()->setCurrentVideo(
                lecture(m_portal, PortalSeed::videoWelcomeLecture, lecture720p));
            QTRY_VERIFY_WITH_TIMEOUT(!shown("courseVideoBlock").isEmpty(), 20000);
            // The bar's buttons are there while the pointer moves over the picture.
            QQuickItem* block = shown("courseVideoBlock").first();
            const QPoint c =
                block->mapToScene(QPointF(block->width() / 2, block->height() / 2)).toPoint();
            QTest::mouseMove(m_window, c + QPoint(-20, -20));
            QTest::mouseMove(m_window, c);
            QTRY_VERIFY(!shown("videoControlBar").isEmpty());
        } else if (screen == "quiz attempt") {
            // The first "Start" of the quiz list.
            QQuickItem* start = nullptr;
            QTRY_VERIFY(start = shown("quizStartButton").value(0));
            clickItem(m_window, start);
            QTRY_VERIFY(!shown("quizQuestion").isEmpty());
        } else if (screen == "logout dialog") {
            m_home->showLogoutAppDialog();
            QTRY_VERIFY(logoutDialog() && logoutDialog()->property("opened").toBool());
        } else if (screen == "sign-in") {
            Navigator::instance().toNamed(Routes::loginView);
            QVERIFY(waitForPageTransition(m_window, "rootNavigator", 10000));
        } else {
            QFAIL(qPrintable("no way to open " + screen));
        }
    }
    void leaveScreen(const QString& screen) {
        if (screen == "logout dialog") {
            QMetaObject::invokeMethod(logoutDialog(), "close");
            QTRY_VERIFY(!logoutDialog()->property("visible").toBool());
        } else if (screen == "sign-in") {
            Navigator::instance().back();
            QVERIFY(waitForPageTransition(m_window, "rootNavigator", 10000));
        }
    }

private slots:
    void initTestCase() {
        QVERIFY(m_portal.listen());
        QVERIFY(openWindow());
        QVERIFY(settle());
    }
    void cleanupTestCase() { m_shell.app.reset(); }
    // A test that failed half-way leaves no dialog over the next.
    void cleanup() {
        if (logoutDialog() && logoutDialog()->property("visible").toBool()) {
            QMetaObject::invokeMethod(logoutDialog(), "close");
            QTRY_VERIFY(!logoutDialog()->property("visible").toBool());
        }
    }

    // From nothing focused, Tab walks the sidebar's entries in order, then the header's search
    // field, "Join Meeting" and the avatar; Shift+Tab walks back.
    void tabWalksSidebarThenHeader() {
        openSection(SidebarMenu::home);
        QVERIFY(settle());
        m_window->contentItem()->forceActiveFocus();
        // The entries by their titles (Buy Books is not drawn), then the header.
        QStringList expected;
        for (const QVariant& entry : m_home->sidebarMenu()) {
            if (entry.toMap().value("id").toInt() != SidebarMenu::buyBooks) {
                expected << entry.toMap().value("title").toString();
            }
        }
        QCOMPARE(expected.first(), QString("Home"));
        const QString lastEntry = expected.last();
        expected << "Search"
                 << "Join Meeting"
                 << "Profile picture";
        QStringList names;
        for (int i = 0; i < expected.size(); ++i) {
            press(Qt::Key_Tab);
            names << focusedName(m_window);
        }
        QCOMPARE(names, expected);
        press(Qt::Key_Backtab);
        QCOMPARE(focusedName(m_window), QString("Join Meeting"));
        press(Qt::Key_Backtab);
        QCOMPARE(focusedName(m_window), QString("Search"));
        press(Qt::Key_Backtab);
        QCOMPARE(focusedName(m_window), lastEntry);
    }

    // Enter and Space on a sidebar entry open its section, as a click does; the keyboard stays on
    // the entry, so Tab goes on to the next one rather than back to the first.
    void keysOpenSections_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("next");
        QTest::newRow("Return") << int(Qt::Key_Return) << "Files"
                                << "/filesSubView"
                                << "Career Guide";
        QTest::newRow("Enter") << int(Qt::Key_Enter) << "Feedback"
                               << "/feedbackSubView"
                               << "Contact Us";
        QTest::newRow("Space") << int(Qt::Key_Space) << "Profile"
                               << "/profileSubView"
                               << "Videos";
    }
    void keysOpenSections() {
        QFETCH(int, key);
        QFETCH(QString, entry);
        QFETCH(QString, route);
        QFETCH(QString, next);
        openSection(SidebarMenu::home);
        QVERIFY2(tabTo(entry), qPrintable(m_trail.join(", ")));
        press(Qt::Key(key));
        QTRY_COMPARE(Navigator::instance().currentRoute(HomeRoutes::navigatorId), route);
        QVERIFY(waitForPageTransition(m_window, "homeNavigator"));
        QCOMPARE(focusedName(m_window), entry);
        press(Qt::Key_Tab);
        QCOMPARE(focusedName(m_window), next);
    }

    // Enter on "Logout" asks; Escape closes the dialog, the student stays signed in and the
    // focus goes back to the entry.
    void escapeClosesTheLogoutDialog() {
        openSection(SidebarMenu::home);
        QVERIFY2(tabTo("Logout"), qPrintable(m_trail.join(", ")));
        press(Qt::Key_Return);
        QTRY_VERIFY(logoutDialog() && logoutDialog()->property("opened").toBool());
        QVERIFY2(tabTo("Cancel"), qPrintable(m_trail.join(", ")));
        saveScreenshot(m_window, "focus-logout-dialog-1280x800");
        press(Qt::Key_Escape);
        QTRY_VERIFY(!logoutDialog()->property("visible").toBool());
        QVERIFY(m_home->hasProfile());
        QCOMPARE(Navigator::instance().stackNames(0), QStringList{"/home"});
        QTRY_COMPARE(focusedName(m_window), QString("Logout"));
    }

    // A quiz started, answered and submitted with the keyboard alone: Tab reaches each
    // question's first option, Down moves to the next option and Space chooses it.
    void quizByKeyboardAlone() {
        openSection(SidebarMenu::home);
        QVERIFY2(tabTo("Quiz"), qPrintable(m_trail.join(", ")));
        press(Qt::Key_Return);
        QTRY_VERIFY(!shown("quizStartButton").isEmpty());
        QVERIFY(settle());
        QVERIFY2(tabTo("Start"), qPrintable(m_trail.join(", ")));
        press(Qt::Key_Space);
        QTRY_VERIFY(!shown("quizQuestion").isEmpty());
        QVERIFY(settle());
        auto* quiz = Registry::instance().find<QuizController>();
        const int questions = static_cast<int>(shown("quizQuestion").size());
        for (int question = 0; question < questions; ++question) {
            for (int i = 0; i < 60 && m_window->activeFocusItem()->objectName() != "answerOption";
                 ++i) {
                press(Qt::Key_Tab);
            }
            QCOMPARE(m_window->activeFocusItem()->objectName(), QString("answerOption"));
            const QString first = focusedName(m_window);
            press(Qt::Key_Down);
            QVERIFY(focusedName(m_window) != first);
            press(Qt::Key_Up);
            QCOMPARE(focusedName(m_window), first);
            press(Qt::Key_Down);
            press(Qt::Key_Space);
            QTRY_VERIFY(!quiz->answers().at(question).isNull());
            if (question == 0) {
                saveScreenshot(m_window, "focus-quiz-option-1280x800");
            }
            press(Qt::Key_Tab);
        }
        const QVariantList answers = quiz->answers();
        QVERIFY2(tabTo("Submit"), qPrintable(m_trail.join(", ")));
        press(Qt::Key_Return);
        QTRY_COMPARE(m_portal.quizSubmissions().size(), 1);
        QCOMPARE(m_portal.quizSubmissions().first().answer.size(), answers.size());
        for (int i = 0; i < answers.size(); ++i) {
            QCOMPARE(m_portal.quizSubmissions().first().answer.at(i).toString(),
                     answers.at(i).toString());
        }
    }

    // Every screen: each interactive item of the tree has a role and a name, and every
    // clickable area is such a control that Tab reaches.
    void everyControlIsNamed_data() {
        QTest::addColumn<QString>("screen");
        for (const char* screen :
             {"home", "videos", "lecture", "quiz list", "quiz attempt", "assignments", "contact us",
              "files", "course notes", "certificate", "profile", "feedback", "logout dialog",
              "sign-in"}) {
            QTest::newRow(screen) << QString::fromLatin1(screen);
        }
    }
    void everyControlIsNamed() {
        QFETCH(QString, screen);
        openScreen(screen);
        if (QTest::currentTestFailed()) {
            return;
        }
        QVERIFY(settle());
        screenReaderArrives();
        QAccessibleInterface* root = QAccessible::queryAccessibleInterface(m_window);
        QVERIFY(root);
        QStringList problems;
        QSet<QObject*> controls;
        walk(root, "window", problems, controls);
        QVERIFY2(!controls.isEmpty(), qPrintable(screen + ": the tree shows no control"));
        clickables(m_window->contentItem()->parentItem() ? m_window->contentItem()->parentItem()
                                                         : m_window->contentItem(),
                   controls, problems);
        leaveScreen(screen);
        QVERIFY2(problems.isEmpty(), qPrintable("\n" + problems.join("\n")));
    }
    // A screen reader asks for the tree while the window is resized: walked at each change of
    // width and each animation frame, across narrow and wide widths, it stays whole, and at the
    // narrow width every control still has its name.
    void treeWalkedWhileResizing_data() {
        QTest::addColumn<QStringList>("screens"); // opened in turn; the last one is resized
        QTest::newRow("assignments") << QStringList{"assignments"};
        QTest::newRow("lecture") << QStringList{"videos", "lecture"};
        QTest::newRow("quiz attempt") << QStringList{"quiz list", "quiz attempt"};
        QTest::newRow("contact us") << QStringList{"contact us"};
    }
    void treeWalkedWhileResizing() {
        QFETCH(QStringList, screens);
        for (const QString& screen : screens) {
            openScreen(screen);
            if (QTest::currentTestFailed()) {
                return;
            }
        }
        QVERIFY(settle());
        screenReaderArrives();
        QStringList problems;
        QSet<QObject*> controls;
        const auto walkAll = [&] {
            problems.clear();
            walk(QAccessible::queryAccessibleInterface(m_window), "window", problems, controls);
        };
        const QMetaObject::Connection onWidth =
            connect(m_window, &QWindow::widthChanged, this, walkAll);
        const QMetaObject::Connection onFrame =
            connect(m_window, &QQuickWindow::afterAnimating, this, walkAll);
        const auto unhook = qScopeGuard([&] {
            disconnect(onWidth);
            disconnect(onFrame);
        });
        for (int width : {500, 900, 360, 1280, 700, 420, 500}) {
            QVERIFY(resizeWindow(m_window, width, 800));
            QVERIFY(settle());
        }
        walkAll();
        QVERIFY2(problems.isEmpty(), qPrintable("\n" + problems.join("\n")));
        QVERIFY(resizeWindow(m_window, 1280, 800));
    }
};

QEMI_TEST_MAIN(TestAccessibilityTree)
#include "test_accessibility_tree.moc"
