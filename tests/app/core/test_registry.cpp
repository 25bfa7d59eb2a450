/*
 * Checks how long controllers live in the registry: when they are built, when their hooks run, and
 * what removes them. The registry notes the current route when an instance is created, and
 * releaseRoute() later drops that route's instances unless they were put as permanent.
 * ProbeController writes its hooks to a log, so most expectations are plain lists of strings. The
 * registry is a singleton, so it is reset both before and after each test.
 */
#include "app/core/controller.h"
#include "app/core/navigator.h"
#include "app/core/registry.h"
#include "app/modules/auth/controllers/auth_controller.h"
#include "app/modules/home/controllers/home_controller.h"
#include "app/modules/widgets/api_interface_controller.h"
#include "app/routes/initial_bindings.h"
#include "test_environment.h"

#include <QSignalSpy>

using namespace qemi;

namespace {

// Records its lifecycle hooks into a shared log.
class ProbeController : public Controller {
    Q_OBJECT
public:
    // The log is borrowed, not owned, and must outlive the controller because onClose() still
    // writes to it.
    explicit ProbeController(QStringList* log, QString name = "probe")
        : m_log(log), m_name(std::move(name)) {}
    void onInit() override { m_log->append(m_name + ":init"); }
    void onReady() override { m_log->append(m_name + ":ready"); }
    void onClose() override { m_log->append(m_name + ":close"); }

private:
    QStringList* m_log;
    QString m_name;
};

// A second type, needed where a test must tell one registration from another or look up a type
// that has none.
class OtherController : public Controller {
    Q_OBJECT
};

} // namespace

class TestRegistry : public QObject {
    Q_OBJECT
    // Controllers outlive a test function until the registry is reset: they log here.
    QStringList log;

private slots:
    void init() {
        // The reset comes before the clear: closing a leftover controller can append a ":close"
        // line, which must not show up in the next test's log.
        test::resetAppState();
        log.clear();
    }
    void cleanup() { test::resetAppState(); }

    void putKeepsTheLiveInstance() {
        Registry& r = Registry::instance();
        auto* first = r.put(new ProbeController(&log, "first"));
        QPointer<ProbeController> second = new ProbeController(&log, "second");
        // The rejected object must not be initialised either, which is why the log below holds
        // "first:init" and nothing from "second".
        QCOMPARE(r.put(second.data()), first);
        QVERIFY(second.isNull()); // the new object is dropped
        QCOMPARE(r.find<ProbeController>(), first);
        QCOMPARE(log, QStringList{"first:init"});
    }

    void onReadyComesOneTurnLater() {
        Registry::instance().put(new ProbeController(&log));
        QCOMPARE(log, QStringList{"probe:init"});
        QCoreApplication::processEvents();
        QCOMPARE(log, (QStringList{"probe:init", "probe:ready"}));
    }

    void factoryBuildsAtFirstLookup() {
        int built = 0;
        Registry& r = Registry::instance();
        // A factory already counts as a registration, although nothing is built until find() asks
        // for it.
        r.lazyPut<ProbeController>([&] {
            ++built;
            return new ProbeController(&log);
        });
        QVERIFY(r.isRegistered<ProbeController>());
        QCOMPARE(built, 0);
        auto* a = r.find<ProbeController>();
        auto* b = r.find<ProbeController>();
        QCOMPARE(a, b);
        QCOMPARE(built, 1);
    }

    void unregisteredLookupFails() {
        QVERIFY_THROWS_EXCEPTION(RegistryError, Registry::instance().find<OtherController>());
        // A failed lookup must not leave an entry behind; has() takes the class name as text.
        QVERIFY(!Registry::instance().has("OtherController"));
    }

    void routeReleasesWhatItCreated() {
        Registry& r = Registry::instance();
        r.setCurrentRoute(7);
        QPointer<ProbeController> scoped = r.put(new ProbeController(&log, "scoped"));
        // The second argument marks the instance as permanent, so it survives the release of route
        // 7 although it was created there.
        QPointer<OtherController> permanent = r.put(new OtherController, true);
        // Moving to route 8 first shows that ownership was fixed at put() and does not follow the
        // current route.
        r.setCurrentRoute(8);
        r.releaseRoute(7);
        QVERIFY(!r.isRegistered<ProbeController>());
        QVERIFY(r.isRegistered<OtherController>());
        QVERIFY(log.contains("scoped:close"));
        // Deletion is deferred, so it has to be flushed before the pointers can tell the released
        // object from the kept one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(scoped.isNull());
        QVERIFY(!permanent.isNull());
        // A released registration is replaced by the next registration of its type.
        auto* again = r.put(new ProbeController(&log, "again"));
        QCOMPARE(r.find<ProbeController>(), again);
    }

    void factoryInstanceBelongsToTheRouteThatBuiltIt() {
        Registry& r = Registry::instance();
        r.setCurrentRoute(0);
        r.lazyPut<ProbeController>([&] { return new ProbeController(&log); });
        r.setCurrentRoute(3);
        // Registered under route 0 but built here under route 3. Releasing 3 removes it, so the
        // owner is the route of the first lookup.
        r.find<ProbeController>();
        r.releaseRoute(3);
        QVERIFY(!r.isRegistered<ProbeController>());
    }

    void initialBindingsTwiceKeepsThePermanentControllers() {
        InitialBindings::dependencies();
        Registry& r = Registry::instance();
        auto* home = r.find<HomeController>();
        auto* auth = r.find<AuthController>();
        auto* api = r.find<ApiInterfaceController>();
        // The second run must keep the objects found above, since pointers to them may already be
        // held elsewhere.
        InitialBindings::dependencies();
        QCOMPARE(r.find<HomeController>(), home);
        QCOMPARE(r.find<AuthController>(), auth);
        QCOMPARE(r.find<ApiInterfaceController>(), api);
    }
};

QEMI_TEST_MAIN(TestRegistry)
#include "test_registry.moc"
