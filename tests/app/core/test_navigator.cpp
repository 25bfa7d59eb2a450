/*
 * Drives the navigator through its stack operations and checks three results: the names on a
 * stack, the operation signals sent to the view, and the registry entries that come and go with a
 * route. Navigator and Registry are singletons, so init() resets them and installs three small
 * routes before each test. Stack 0 resolves names through that route list, while a nested stack
 * such as 1 needs its own generator first. The last test leaves these routes aside and checks the
 * application's real tables.
 */
#include "app/core/controller.h"
#include "app/core/navigator.h"
#include "app/core/registry.h"
#include "app/core/route_names.h"
#include "app/modules/home/home_routes.h"
#include "app/routes/app_pages.h"
#include "test_environment.h"

#include <QSet>
#include <QSignalSpy>

using namespace qemi;

namespace {
// Has no behaviour of its own; its type is the registry key by which the tests see whether the
// binding of /b ran.
class ScreenController : public Controller {
    Q_OBJECT
};
} // namespace

class TestNavigator : public QObject {
    Q_OBJECT
private slots:
    void init() {
        test::resetAppState();
        // Of the three routes just /b carries a binding, so a registered ScreenController can be
        // traced to opening /b.
        Navigator::instance().setRoutes({
            {"/a", QUrl("qrc:/a.qml"), nullptr, "default", {}},
            {"/b",
             QUrl("qrc:/b.qml"),
             [] {
                 // Registers a factory, not an object: the controller is built at the first
                 // find().
                 Registry::instance().lazyPut<ScreenController>(
                     [] { return new ScreenController; });
             },
             "fade",
             {}},
            {"/c", QUrl("qrc:/c.qml"), nullptr, "default", {}},
        });
    }

    void stackOperations() {
        Navigator& nav = Navigator::instance();
        QSignalSpy ops(&nav, &Navigator::operation);
        nav.toNamed("/a");
        nav.toNamed("/b");
        QCOMPARE(nav.stackNames(0), (QStringList{"/a", "/b"}));
        nav.offNamed("/c");
        QCOMPARE(nav.stackNames(0), (QStringList{"/a", "/c"}));
        nav.offAllNamed("/b");
        QCOMPARE(nav.stackNames(0), QStringList{"/b"});
        // A refused back() also emits no operation, which is why the list below goes straight from
        // "resetTo /b" to "push /a".
        QVERIFY(!nav.back(0)); // the only page stays
        nav.toNamed("/a");
        QVERIFY(nav.back(0));
        QCOMPARE(nav.currentRoute(0), QString("/b"));
        QStringList seen;
        for (const auto& call : ops) {
            // Argument 1 of the signal is the operation word and argument 2 the map of the page
            // concerned. For a pop that is the page that leaves, hence "pop /a" although /b is
            // showing afterwards.
            seen << call.at(1).toString() + " " + call.at(2).toMap().value("name").toString();
        }
        QCOMPARE(seen, (QStringList{"push /a", "push /b", "replace /c", "resetTo /b", "push /a",
                                    "pop /a"}));
    }

    // Opening a route that is already open below the top tells the view that the older page is
    // out of sight for good; going back to it makes it a shown page again.
    void routeOpenedAgainUnloadsTheOlderPage() {
        Navigator& nav = Navigator::instance();
        QSignalSpy ops(&nav, &Navigator::operation);
        nav.toNamed("/a");
        nav.toNamed("/b");
        // The stack is now /a, /b, /a. The push is signalled first and the unload of the lower /a
        // second, so the new page exists before the old one is let go.
        nav.toNamed("/a");
        nav.toNamed("/b");
        nav.toNamed("/a");
        QStringList seen;
        QList<quint64> unloaded;
        for (const auto& call : ops) {
            const QVariantMap entry = call.at(2).toMap();
            seen << call.at(1).toString() + " " + entry.value("name").toString();
            if (call.at(1).toString() == "unload") {
                // Names repeat on this stack, so the key is what tells one page from another of
                // the same route.
                unloaded << entry.value("key").toULongLong();
            }
        }
        // Each older page is let go once.
        QCOMPARE(seen, (QStringList{"push /a", "push /b", "push /a", "unload /a", "push /b",
                                    "unload /b", "push /a", "unload /a"}));
        // Three unloads with three distinct keys: the two for /a concern different pages, entries
        // 0 and 2, and the one for /b concerns entry 1.
        QCOMPARE(QSet<quint64>(unloaded.begin(), unloaded.end()).size(), 3);
        const QVariantList entries = nav.stackEntries(0);
        QCOMPARE(unloaded.first(), entries.at(0).toMap().value("key").toULongLong());
        // The registration made while /b opened stays with its entries.
        QVERIFY(Registry::instance().find<ScreenController>());
        // Back: the fourth page (/b) shows again; opening /b once more lets it go.
        ops.clear();
        QVERIFY(nav.back(0));
        nav.toNamed("/b");
        QCOMPARE(ops.last().at(1).toString(), QString("unload"));
        // The entries list was taken before back(), when the stack held five pages. Index 3 is the
        // /b that became the top again, so a matching key shows that this page was unloaded and
        // not the /b at index 1, already let go.
        QCOMPARE(ops.last().at(2).toMap().value("key"), entries.at(3).toMap().value("key"));
    }

    void unknownRouteChangesNothing() {
        Navigator& nav = Navigator::instance();
        nav.toNamed("/a");
        // Must be announced before the call that warns. It also makes the test fail if the warning
        // never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unknown route"));
        nav.toNamed("/nowhere");
        QCOMPARE(nav.stackNames(0), QStringList{"/a"});
    }

    void bindingRunsAndItsControllerGoesWithTheRoute() {
        Navigator& nav = Navigator::instance();
        Registry& r = Registry::instance();
        nav.toNamed("/a");
        nav.toNamed("/b");
        QVERIFY(r.isRegistered<ScreenController>());
        // This lookup builds the controller; the QPointer turns null once the object is destroyed.
        QPointer<ScreenController> c = r.find<ScreenController>();
        nav.back(0);
        QVERIFY(!r.isRegistered<ScreenController>());
        // Flushes deferred deletes by hand, as no event loop runs between these lines; a
        // controller released with deleteLater() is then gone before the check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(c.isNull());
    }

    void nestedNavigatorResolvesItsOwnNames() {
        Navigator& nav = Navigator::instance();
        // Builds a route from whatever name is asked for: "/x" gives the page "qrc:/sub/x.qml".
        // Neither name is in the list from init(), so resolving them proves that stack 1 uses its
        // generator.
        nav.setGenerator(1, [](const QString& name) {
            return RouteDef{name, QUrl("qrc:/sub" + name + ".qml"), nullptr, "fade", {}};
        });
        nav.toNamed("/x", 1);
        nav.toNamed("/y", 1);
        QCOMPARE(nav.stackNames(1), (QStringList{"/x", "/y"}));
        QCOMPARE(nav.stackNames(0), QStringList{});
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no navigator with id 2"));
        nav.toNamed("/x", 2);
    }

    void appRouteTable() {
        QStringList names;
        for (const RouteDef& r : AppPages::routes()) {
            names << r.name;
        }
        QCOMPARE(names,
                 (QStringList{"/home", "/loginView", "/meetingView", "/landingView", "/loginInApp",
                              "/loginWebView", "/viewPdf", "/loadCourseNotes"}));
        QCOMPARE(AppPages::routes().first().transition, QString("slideLeftToRight"));
        // The home screen's navigator knows every section's page, each from its own module.
        AppPages::install();
        QStringList children;
        for (const RouteDef& r : HomeRoutes::table()) {
            children << r.name;
        }
        QCOMPARE(children.first(), QString("/homeSubView"));
        // Presence is checked, not order, so a module may add routes without breaking this test.
        // QVERIFY2 prints the name that is missing.
        for (const char* name :
             {"/homeSubView", "/mobileSearchView", "/profileSubView", "/courseNotes",
              "/certificateView", "/videosSubView", "/quizSubView", "/attemptQuiz",
              "/assignmentSubView", "/filesSubView", "/aboutSubView", "/feedbackSubView",
              "/contactusSubView", "/dynamicOptions", "/courseVideoList"}) {
            QVERIFY2(children.contains(QString::fromLatin1(name)), name);
        }
        // removeDuplicates() returns how many items it dropped, so 0 means that no two modules
        // claim the same name.
        QCOMPARE(children.removeDuplicates(), 0);
        // A name the table does not hold shows the profile page.
        const RouteDef unknown = HomeRoutes::generate("/buyBooksSubView");
        // The fallback keeps the requested name and borrows just the page of /profileSubView.
        QCOMPARE(unknown.name, QString("/buyBooksSubView"));
        QCOMPARE(unknown.page, HomeRoutes::generate("/profileSubView").page);
    }
};

QEMI_TEST_MAIN(TestNavigator)
#include "test_navigator.moc"
