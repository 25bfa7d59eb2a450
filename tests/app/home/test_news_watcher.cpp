#include "app/common/news/news_watcher.h"
#include "app/core/manual_timing.h"
#include "app/core/navigator.h"
#include "app/core/route_names.h"
#include "app/modules/home/controllers/static/sidebar_menu.h"
#include "app/modules/quiz/controllers/quiz_controller.h"
#include "home_fixture.h"
#include "test_waits.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>

using namespace qemi;

namespace {

// The desktop's notification service, as a test plays it on a private session bus: it records
// each notification and can click one.
class NotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Shown {
        uint id;
        QString summary;
        QString body;
        QString icon;
    };
    QList<Shown> shown;

    bool start(const QString& address) {
        m_bus = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(address, QStringLiteral("notification-service")));
        return m_bus->isConnected() &&
               m_bus->registerObject("/org/freedesktop/Notifications", this,
                                     QDBusConnection::ExportAllSlots) &&
               m_bus->registerService("org.freedesktop.Notifications");
    }
    void stop() {
        if (m_bus) {
            m_bus->unregisterService("org.freedesktop.Notifications");
            m_bus->unregisterObject("/org/freedesktop/Notifications");
            QDBusConnection::disconnectFromBus(QStringLiteral("notification-service"));
            m_bus.reset();
        }
    }
    void click(uint id) {
        QDBusMessage signal = QDBusMessage::createSignal(
            "/org/freedesktop/Notifications", "org.freedesktop.Notifications", "ActionInvoked");
        signal << id << QStringLiteral("default");
        m_bus->send(signal);
    }
    QStringList bodies() const {
        QStringList list;
        for (const Shown& s : shown) {
            list << s.body;
        }
        return list;
    }

public slots:
    uint Notify(const QString& app, uint replaces, const QString& icon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints,
                int timeout) {
        Q_UNUSED(app)
        Q_UNUSED(replaces)
        Q_UNUSED(actions)
        Q_UNUSED(hints)
        Q_UNUSED(timeout)
        shown.append({uint(shown.size() + 1), summary, body, icon});
        return uint(shown.size());
    }

private:
    std::unique_ptr<QDBusConnection> m_bus;
};

QString g_busAddress;

} // namespace

// Desktop notifications of what is new, against the local portal and a notification service of
// the test's own on a private session bus.
class TestNewsWatcher : public QObject {
    Q_OBJECT

    LocalPortal m_portal;
    NotificationService m_service;
    std::unique_ptr<ManualTiming> m_timing;
    HomeController* m_home = nullptr;
    bool m_windowActive = false;

    NewsWatcher* watcher() { return Registry::instance().find<NewsWatcher>(); }
    // The program starts (the portal back to its seeded data), faults are set, the student signs
    // in.
    void signIn(const std::function<void()>& faults = {}) {
        m_home = test::startHome(m_portal, m_timing.get());
        watcher()->setWindowActiveProbe([this] { return m_windowActive; });
        if (faults) {
            faults();
        }
        QVERIFY(test::signIn(m_portal));
    }
    // One background check, to its end.
    void check() {
        watcher()->checkNow();
        QTRY_VERIFY(!watcher()->isChecking());
        QVERIFY(test::waitForNetworkIdle());
    }
    // Whatever the service was asked to show has arrived.
    void settle() {
        QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
            "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetId"));
        QCoreApplication::processEvents();
    }
    // The portal's lists as they were before their first quiz, first assignment and first message
    // came: in their place stood others, since gone.
    void hideOneOfEach() {
        m_portal.setFault("/api/quiz", Fault::withValue("data.0.id", 990001));
        m_portal.setFault("/api/assignment", Fault::withValue("data.0.id", 990002));
        m_portal.setFault("/api/contact/showMessage",
                          Fault::withValue("data.0.formatted_messages.0.text", "Gone"));
    }

private slots:
    void initTestCase() {
        QVERIFY(!g_busAddress.isEmpty());
        QVERIFY(m_portal.listen());
        QVERIFY(m_service.start(g_busAddress));
    }
    void init() {
        m_timing = std::make_unique<ManualTiming>(QDateTime::currentMSecsSinceEpoch());
        m_windowActive = false;
        m_service.shown.clear();
    }
    void cleanup() {
        test::resetAppState();
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/students")
            .removeRecursively();
        m_timing.reset();
    }

    // The first reading only records; what appears later is told once, also across a restart.
    void newThingsAreToldOnce() {
        signIn([this] { hideOneOfEach(); });
        check();
        settle();
        QCOMPARE(m_service.shown.size(), 0);
        m_portal.clearFaults();
        check();
        QTRY_COMPARE(m_service.shown.size(), 3);
        QStringList bodies = m_service.bodies();
        bodies.sort();
        QCOMPARE(bodies.at(0), QString("New assignment: Personal Profile Page"));
        QVERIFY2(bodies.at(1).startsWith("New message from "), qPrintable(bodies.at(1)));
        QCOMPARE(bodies.at(2), QString("New quiz: HTML Basics Check"));
        QCOMPARE(m_service.shown.first().summary, QString("QEMI"));
        QCOMPARE(m_service.shown.first().icon, QString("org.qemi.Client"));
        check();
        settle();
        QCOMPARE(m_service.shown.size(), 3);
        // Started again: nothing is told twice.
        watcher()->flush();
        test::resetAppState();
        signIn();
        check();
        settle();
        QCOMPARE(m_service.shown.size(), 3);
    }

    // A quiz's result is told; the student's own submission is not.
    void quizResultIsTold() {
        // The third quiz of the list, submitted and not yet marked, is marked meanwhile.
        signIn([this] { m_portal.setFault("/api/quiz", Fault::withoutKey("data.2.result")); });
        check();
        m_portal.clearFaults();
        check();
        QTRY_COMPARE(m_service.shown.size(), 1);
        QCOMPARE(m_service.shown.first().body, QString("Quiz result: Git Fundamentals"));
    }

    // No check while the student looks at the window, none while a section's own poll reads
    // that list, and the background check runs on its own every few minutes.
    void checksOnlyWhenNeeded() {
        signIn();
        QCOMPARE(watcher()->checkMinutes(), 5);
        m_windowActive = true;
        m_portal.clearRequests();
        watcher()->checkNow();
        QVERIFY(!watcher()->isChecking());
        m_windowActive = false;
        m_timing->advance(5 * 60 * 1000);
        QTRY_VERIFY(!watcher()->isChecking());
        QVERIFY(test::waitForNetworkIdle());
        QCOMPARE(m_portal.requests("/api/quiz").size(), 1);
        QCOMPARE(m_portal.requests("/api/assignment").size(), 1);
        QCOMPARE(m_portal.requests("/api/contact/showMessage").size(), 1);
        // The Quiz section is open: its poll reads the quizzes, the check does not.
        m_home->updateSidebarMenu(SidebarMenu::quiz,
                                  m_home->sidebarMenu().at(SidebarMenu::quiz).toMap());
        QTRY_VERIFY(Registry::instance().isRegistered<QuizController>() &&
                    Registry::instance().find<QuizController>()->hasQuizResponse());
        QVERIFY(NewsFeed::instance().isPolling(NewsFeed::Section::Quizzes));
        QVERIFY(test::waitForNetworkIdle());
        m_portal.clearRequests();
        check();
        QCOMPARE(m_portal.requests("/api/quiz").size(), 0);
        QCOMPARE(m_portal.requests("/api/assignment").size(), 1);
    }

    // A click on a notification opens its section.
    void clickOpensTheSection() {
        signIn([this] {
            m_portal.setFault("/api/assignment", Fault::withValue("data.0.id", 990002));
        });
        check();
        m_portal.clearFaults();
        check();
        QTRY_COMPARE(m_service.shown.size(), 1);
        QSignalSpy wanted(watcher(), &NewsWatcher::sectionWanted);
        m_service.click(m_service.shown.first().id);
        QVERIFY(wanted.wait());
        QTRY_COMPARE(Navigator::instance().currentRoute(Routes::homeNavigator),
                     QString(Routes::assignmentSubView));
    }

    // Without a notification service nothing breaks: the news is recorded, not shown.
    void withoutAServiceNothingBreaks() {
        m_service.stop();
        signIn([this] { m_portal.setFault("/api/quiz", Fault::withValue("data.0.id", 990001)); });
        check();
        m_portal.clearFaults();
        check();
        settle();
        check();
        QVERIFY(m_service.start(g_busAddress));
        QCOMPARE(m_service.shown.size(), 0);
    }
};

QEMI_IMPORT_QML_MODULES
int main(int argc, char* argv[]) {
    qemi::test::isolateUserFolders();
    // A session bus of the test's own, before anything of the program looks for one.
    QProcess bus;
    bus.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
    if (bus.waitForStarted() && bus.waitForReadyRead(10000)) {
        g_busAddress = QString::fromUtf8(bus.readLine().trimmed());
        qputenv("DBUS_SESSION_BUS_ADDRESS", g_busAddress.toUtf8());
    }
    int result = 1;
    {
        QGuiApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("qemi"));
        QTEST_SET_MAIN_SOURCE_PATH
        TestNewsWatcher tc;
        result = QTest::qExec(&tc, argc, argv);
    }
    bus.terminate();
    bus.waitForFinished();
    return result;
}

#include "test_news_watcher.moc"
