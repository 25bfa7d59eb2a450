#include "app/common/events/event_bus.h"
#include "app/common/rest/dio_client.h"
#include "app/common/rest/network_access.h"
#include "app/common/session/session.h"
#include "app/common/storage/storage.h"
#include "app/common/util/app_settings.h"
#include "app/common/util/link_listener.h"
#include "app/core/manual_timing.h"
#include "app/core/navigator.h"
#include "app/core/registry.h"
#include "app/modules/auth/controllers/auth_controller.h"
#include "app/modules/widgets/toast_model.h"
#include "app/my_app.h"
#include "app/platform/page_process.h"
#include "app/platform/platform_setup.h"
#include "app/platform/single_instance.h"
#include "local_portal.h"
#include "page_process_support.h"
#include "test_environment.h"
#include "test_waits.h"
#include "web_test_support.h"

#include <QAbstractItemModelTester>
#include <QDesktopServices>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QPointer>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <algorithm>
#include <memory>

using namespace qemi;

namespace {

// Collects the lines the program logs.
QStringList* g_log = nullptr;
QtMessageHandler g_previous = nullptr;
void collect(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (g_log) {
        g_log->append(message);
    }
    g_previous(type, context, message);
}

QString route() {
    return Navigator::instance().currentRoute(0);
}

bool hasToast(const QString& title) {
    for (int row = 0; row < ToastModel::instance().rowCount(); ++row) {
        if (ToastModel::instance().titleAt(row) == title) {
            return true;
        }
    }
    return false;
}

} // namespace

// The whole window against the local portal: landing, sign-in screen, the portal's page inside the
// window, the sign-in link, the stored token and the home route.
class TestSignIn : public QObject {
    Q_OBJECT

    LocalPortal m_portal;
    std::unique_ptr<SingleInstance> m_instance;
    std::unique_ptr<MyApp> m_app;
    QObject m_owner;
    QList<AppEvent::Kind> m_events;
    QStringList m_routes; // every route that became the top one, in order
    QStringList m_log;
    std::unique_ptr<QAbstractItemModelTester> m_toastTester;

    QQuickWindow* window() const {
        return qobject_cast<QQuickWindow*>(m_app->engine()->rootObjects().value(0));
    }
    QObject* find(const char* name) const {
        return window() ? window()->findChild<QObject*>(QString::fromLatin1(name)) : nullptr;
    }
    QQuickItem* item(const char* name) const { return qobject_cast<QQuickItem*>(find(name)); }

    void startApp() {
        m_app = std::make_unique<MyApp>(m_instance.get(), std::nullopt);
        m_app->start();
        QVERIFY(window());
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        QVERIFY(test::waitForFrameBuilt(*m_app));
        // Shortcuts (the back action) go to the active window only.
        window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window()));
    }

    // Waits until the top route is name and its page has finished coming in (the page stack
    // takes no input while it moves pages).
    bool waitForPage(const QString& name) {
        return QTest::qWaitFor(
            [&] { return route() == name && !find("rootNavigator")->property("busy").toBool(); },
            15000);
    }

    // Waits for the sign-in screen, presses "Continue to Google" and waits for the portal's page.
    QObject* openSignInPage() {
        if (!waitForPage("/loginView")) {
            return nullptr;
        }
        QQuickItem* button = nullptr;
        if (!QTest::qWaitFor(
                [&] { return (button = item("continueToGoogle")) && button->width() > 0; })) {
            return nullptr;
        }
        test::clickItem(button);
        QObject* view = nullptr;
        if (!QTest::qWaitFor([&] { return (view = find("signInWebView")) != nullptr; }, 20000) ||
            !test::waitForPage(view, "/auth/google")) {
            return nullptr;
        }
        return view;
    }

private slots:
    void initTestCase() {
        m_toastTester = std::make_unique<QAbstractItemModelTester>(
            &ToastModel::instance(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(m_portal.listen());
        AppSettings::instance().setPortalUrl(m_portal.baseUrl().toString());
        // Only recorded: the program's own home controller takes the student home.
        mainAppEventBus().listen(&m_owner, [this](AppEvent::Kind kind) { m_events << kind; });
        connect(&Navigator::instance(), &Navigator::routeChanged, this,
                [this](int id, const QString& name) {
                    if (id == 0) {
                        m_routes << name;
                    }
                });
        g_log = &m_log;
        g_previous = qInstallMessageHandler(collect);
    }
    void cleanupTestCase() {
        qInstallMessageHandler(g_previous);
        g_log = nullptr;
    }
    void init() {
        test::resetAppState();
        m_events.clear();
        m_routes.clear();
        m_log.clear();
    }
    void cleanup() {
        m_app.reset();
        m_instance.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    void signInInsideTheWindow_data() {
        QTest::addColumn<bool>("scripted");
        QTest::newRow("the student clicks the page's button") << false;
        QTest::newRow("the page redirects by script") << true;
    }
    void signInInsideTheWindow() {
        QFETCH(bool, scripted);
        startApp();
        QObject* view = openSignInPage();
        QVERIFY(view);
        QCOMPARE(Navigator::instance().stackNames(0), (QStringList{"/loginView", "/loginWebView"}));
        QCOMPARE(test::runScript(view, "document.title").toString(), QString("Sign in - QEMI"));
        QVERIFY(Storage::getValue() == std::nullopt);
        QPointer<QObject> viewGuard(view);

        QString expected;
        if (scripted) {
            // The portal's page that follows its own link by script as soon as it has loaded.
            view->setProperty("url", m_portal.baseUrl().toString() + "/auth/google?auto=1");
        } else {
            const QString link =
                test::runScript(view, "document.getElementById('continue').getAttribute('href')")
                    .toString();
            QVERIFY(link.startsWith("qemi://token/"));
            expected = *LinkListener::tokenFromLink(link);
            QVERIFY(test::clickElement(view, "#continue"));
        }

        QTRY_VERIFY_WITH_TIMEOUT(Storage::getValue().has_value(), 20000);
        const QString token = *Storage::getValue();
        if (!expected.isEmpty()) {
            QCOMPARE(token, expected);
        }
        QVERIFY(m_portal.isTokenValid(token));
        QTRY_COMPARE(route(), QString("/home"));
        QCOMPARE(Navigator::instance().stackNames(0), (QStringList{"/loginView", "/home"}));
        QCOMPARE(m_events.count(AppEvent::LoginSuccess), 1);
        // The web view went with its route, and no log line carries the token.
        QTRY_VERIFY(viewGuard.isNull());
        for (const QString& line : std::as_const(m_log)) {
            QVERIFY2(!line.contains(token), qPrintable(line));
        }
    }

    void storedTokenSkipsSignIn() {
        const QString token = m_portal.issueToken();
        Storage::saveValue(token);
        startApp();
        QTRY_COMPARE(route(), QString("/home"));
        QCOMPARE(Navigator::instance().stackNames(0), QStringList{"/home"});
        QVERIFY2(!m_routes.contains("/loginView"), qPrintable(m_routes.join(", ")));
        QCOMPARE(m_events, QList<AppEvent::Kind>{AppEvent::LoginSuccess});
        QCOMPARE(Storage::getValue(), std::optional<QString>(token));
    }

    // The portal no longer accepts the stored token: its answer "Unauthenticated." brings the
    // sign-in screen back alone and erases the store, and a new sign-in goes through.
    void rejectedTokenReturnsToSignIn() {
        ManualTiming timing;
        Timing::install(&timing);
        auto restore = qScopeGuard([] { Timing::install(nullptr); });
        const QString old = m_portal.issueToken();
        m_portal.expireToken(old);
        Storage::saveValue(old);
        startApp();
        QTRY_COMPARE(route(), QString("/home"));

        // The home screen's first request, the profile.
        QPointer<DioReply> reply =
            DioClient().get(AppSettings::instance().portalAddress("/api/profile"));
        bool failed = false;
        reply->then(this, [&](const ApiResult& result) { failed = !result.ok(); });
        QTRY_VERIFY(failed);
        QVERIFY(hasToast("Unauthenticated."));

        timing.advance(100);
        QTRY_COMPARE(route(), QString("/loginView"));
        QCOMPARE(Navigator::instance().stackNames(0), QStringList{"/loginView"});
        // Until the store is erased the old session counts: no sign-in link is taken.
        QVERIFY(!m_app->linkListener()->handleIncomingLink("qemi://token/planted-token/"));
        timing.advance(900);
        QCOMPARE(Storage::getValue(), std::nullopt);

        QObject* view = openSignInPage();
        QVERIFY(view);
        QVERIFY(test::clickElement(view, "#continue"));
        QTRY_VERIFY_WITH_TIMEOUT(Storage::getValue().has_value(), 20000);
        QVERIFY(m_portal.isTokenValid(*Storage::getValue()));
        QTRY_COMPARE(route(), QString("/home"));
    }

    void backAction_data() {
        QTest::addColumn<bool>("inWebView");
        QTest::newRow("sign-in screen: the exit dialog") << false;
        QTest::newRow("sign-in web view: back to the sign-in screen") << true;
    }
    void backAction() {
        QFETCH(bool, inWebView);
        startApp();
        if (inWebView) {
            QObject* view = openSignInPage();
            QVERIFY(view);
            QPointer<QObject> viewGuard(view);
            QTest::keyClick(window(), Qt::Key_Left, Qt::AltModifier);
            QTRY_COMPARE(route(), QString("/loginView"));
            QTRY_VERIFY(viewGuard.isNull());
            QObject* dialog = find("exitAppDialog");
            QVERIFY(!dialog || !dialog->property("visible").toBool());
            return;
        }
        QVERIFY(waitForPage("/loginView"));
        // The landing screen was replaced: nothing to go back to.
        QCOMPARE(Navigator::instance().stackNames(0), QStringList{"/loginView"});
        QTRY_VERIFY(item("continueToGoogle"));
        QTest::keyClick(window(), Qt::Key_Left, Qt::AltModifier);
        QTRY_VERIFY(find("exitAppDialog") && find("exitAppDialog")->property("visible").toBool());
        QCOMPARE(route(), QString("/loginView"));
    }

    void leavingTheWebViewWhileItStarts_data() {
        QTest::addColumn<bool>("viewCreated");
        QTest::newRow("before the web view exists") << false;
        QTest::newRow("while the web view loads its first page") << true;
    }
    void leavingTheWebViewWhileItStarts() {
        QFETCH(bool, viewCreated);
        QTest::failOnWarning(QRegularExpression("TypeError|ReferenceError|Cannot read"));
        startApp();
        QTRY_COMPARE(route(), QString("/loginView"));
        Navigator::instance().toNamed("/loginWebView");
        QPointer<QObject> loader;
        QTRY_VERIFY((loader = find("signInWebViewLoader")));
        QPointer<QObject> view;
        if (viewCreated) {
            QTRY_VERIFY_WITH_TIMEOUT((view = find("signInWebView")), 20000);
            QVERIFY(view->property("loadProgress").toInt() < 100);
        }
        QVERIFY(Navigator::instance().back(0));
        QTRY_VERIFY(loader.isNull());
        QTRY_VERIFY(view.isNull());
        QCOMPARE(Navigator::instance().stackNames(0), QStringList{"/loginView"});

        // The engine is fine afterwards: the page opens and loads again.
        QObject* again = openSignInPage();
        QVERIFY(again);
    }

    // A sign-in link from a page inside the window is taken while the sign-in screens show; one
    // from outside (the system browser, through a second start) only within ten minutes after
    // the student started a sign-in. Neither while a session is stored.
    void signInLinksOutsideASignInAreIgnored_data() {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("press"); // "", "google" or "browser": what the student pressed
        QTest::addColumn<int>("minutesLater");
        QTest::addColumn<bool>("loggedOut"); // the session ended after the press
        QTest::addColumn<QString>("showing");
        QTest::addColumn<int>("source");
        QTest::addColumn<bool>("taken");
        const int page = int(LinkListener::Source::Page);
        const int browser = int(LinkListener::Source::Browser);
        QTest::newRow("signed in, home screen")
            << true << "" << 0 << false << "/home" << browser << false;
        QTest::newRow("signed in, home screen, from a page")
            << true << "" << 0 << false << "/home" << page << false;
        QTest::newRow("sign-in screen while a session is still stored")
            << true << "browser" << 0 << false << "/loginView" << browser << false;
        QTest::newRow("landing screen alone")
            << false << "" << 0 << false << "/landingView" << browser << false;
        QTest::newRow("sign-in screen, nothing pressed")
            << false << "" << 0 << false << "/loginView" << browser << false;
        QTest::newRow("browser sign-in pressed")
            << false << "browser" << 0 << false << "/loginView" << browser << true;
        QTest::newRow("Continue to Google pressed")
            << false << "google" << 0 << false << "/loginWebView" << browser << true;
        QTest::newRow("pressed nine minutes ago")
            << false << "browser" << 9 << false << "/loginView" << browser << true;
        QTest::newRow("pressed eleven minutes ago")
            << false << "browser" << 11 << false << "/loginView" << browser << false;
        QTest::newRow("pressed, then the session ended")
            << false << "browser" << 0 << true << "/loginView" << browser << false;
        QTest::newRow("sign-in web view, from its page")
            << false << "" << 0 << false << "/loginWebView" << page << true;
    }
    void signInLinksOutsideASignInAreIgnored() {
        QFETCH(bool, signedIn);
        QFETCH(QString, press);
        QFETCH(int, minutesLater);
        QFETCH(bool, loggedOut);
        QFETCH(QString, showing);
        QFETCH(int, source);
        QFETCH(bool, taken);
        ManualTiming timing;
        Timing::install(&timing);
        auto restore = qScopeGuard([] { Timing::install(nullptr); });
        test::BrowserStandIn browser;
        QDesktopServices::setUrlHandler("http", &browser, "open");
        auto unset = qScopeGuard([] { QDesktopServices::unsetUrlHandler("http"); });
        QString stored;
        if (signedIn) {
            stored = m_portal.issueToken();
            Storage::saveValue(stored);
        }
        startApp();
        QTRY_VERIFY(route() == "/home" || route() == "/loginView");
        auto* auth = Registry::instance().find<AuthController>();
        if (press == "browser") {
            QVERIFY(auth->signInWithBrowser());
        } else if (press == "google") {
            auth->continueToGoogle();
        }
        timing.advance(minutesLater * 60 * 1000);
        if (loggedOut) {
            Session::instance().end();
        }
        if (route() != showing) {
            Navigator::instance().offAllNamed(showing);
        }
        m_events.clear();
        m_log.clear();
        // A token the portal knows, as one planted from another account would be.
        const QString planted = m_portal.issueToken();
        QCOMPARE(m_app->linkListener()->handleIncomingLink("qemi://token/" + planted + "/",
                                                           LinkListener::Source(source)),
                 taken);
        QCoreApplication::processEvents();
        if (taken) {
            QCOMPARE(Storage::getValue(), std::optional<QString>(planted));
            QCOMPARE(m_events, QList<AppEvent::Kind>{AppEvent::LoginSuccess});
            return;
        }
        QCOMPARE(Storage::getValue(),
                 stored.isEmpty() ? std::nullopt : std::optional<QString>(stored));
        QVERIFY(m_events.isEmpty());
        const QString logged = m_log.join('\n');
        QVERIFY2(logged.contains("ignored a sign-in link"), qPrintable(logged));
        QVERIFY2(!logged.contains(planted), qPrintable(logged));
    }

    // The next student sees nothing of the last one's pictures: the session's end empties the
    // image cache.
    void sessionEndEmptiesTheImageCache() {
        startApp();
        NetworkAccess::initImageCache();
        QNetworkDiskCache* cache = NetworkAccess::imageCache();
        QVERIFY(cache);
        const QUrl picture(m_portal.baseUrl().toString() + "/uploads/profileimage/student.png");
        QNetworkCacheMetaData meta;
        meta.setUrl(picture);
        meta.setSaveToDisk(true);
        meta.setRawHeaders({{"Content-Type", "image/png"}});
        QIODevice* body = cache->prepare(meta);
        QVERIFY(body);
        body->write("a picture of the student");
        cache->insert(body);
        QVERIFY(cache->metaData(picture).isValid());
        QVERIFY(cache->cacheSize() > 0);

        Session::instance().end();
        QVERIFY(!cache->metaData(picture).isValid());
        QCOMPARE(cache->cacheSize(), 0);
    }

    // A start-up step that failed: the window shows its error and a way out, and no link is
    // taken any more.
    void failedStartShowsItsError() {
        m_instance = std::make_unique<SingleInstance>();
        QVERIFY(m_instance->listen());
        m_app = std::make_unique<MyApp>(m_instance.get(), std::nullopt);
        m_app->failStartup("libmpv could not be initialised");
        QVERIFY(!m_instance->isListening());
        QVERIFY(!QFile::exists(SingleInstance::serverName()));
        QVERIFY(window());
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        QCOMPARE(window()->title(), QString("QEMI"));
        QCOMPARE(find("startupFailureHeading")->property("text").toString(),
                 QString("QEMI could not start"));
        QCOMPARE(find("startupFailureText")->property("text").toString(),
                 QString("libmpv could not be initialised"));
        QQuickItem* exit = item("startupExitButton");
        QVERIFY(exit && exit->isVisible());
        QTRY_VERIFY(exit->width() > 0);
        QSignalSpy quit(m_app->engine(), &QQmlEngine::quit);
        test::clickItem(exit);
        QTRY_COMPARE(quit.size(), 1);
    }

    // The student's way in where the window can hold another program's window: the portal's page
    // in a process of its own inside the window, used with the real mouse and keyboard. The
    // program's own process never runs the web engine, and nothing of the page's is left once
    // the home screen shows.
    void signInOnThePageInItsOwnProcess() {
        PageProcess::setProgram(QStringLiteral(QEMI_CLIENT_BIN));
        auto restore = qScopeGuard([] { PageProcess::setProgram({}); });
        startApp();
        QVERIFY(waitForPage("/loginView"));
        QQuickItem* button = nullptr;
        QTRY_VERIFY((button = item("continueToGoogle")) && button->width() > 0);
        test::clickItem(button);
        QVERIFY(waitForPage("/loginWebView"));
        QQuickItem* host = item("signInPageHost");
        QVERIFY(host);
        QTRY_VERIFY_WITH_TIMEOUT(host->property("pageLoaded").toBool(), 30000);
        const qint64 pid = host->property("processId").toLongLong();
        QVERIFY(pid > 0);
        QVERIFY(!find("signInWebView"));
        const QList<qint64> family = test::descendantsOf(pid) << pid;
        // Its window shows in ours.
        QTRY_VERIFY_WITH_TIMEOUT(test::childWindowsOf(window()->winId()).value(0).viewable, 10000);

        // A click into the page gives it the keyboard: Tab reaches its button, Enter presses it.
        const QPointF corner = host->mapToGlobal(QPointF(40, 40));
        QVERIFY(test::clickOnScreen(corner.toPoint()));
        QVERIFY(test::pressKeys({"Tab", "Return"}));

        QTRY_VERIFY_WITH_TIMEOUT(Storage::getValue().has_value(), 20000);
        const QString token = *Storage::getValue();
        QVERIFY(m_portal.isTokenValid(token));
        QTRY_COMPARE(route(), QString("/home"));
        QCOMPARE(m_events.count(AppEvent::LoginSuccess), 1);
        for (const QString& line : std::as_const(m_log)) {
            QVERIFY2(!line.contains(token), qPrintable(line));
        }
        // The page's process and all it started have ended, and its window is gone.
        QTRY_VERIFY_WITH_TIMEOUT(std::all_of(family.begin(), family.end(), test::processEnded),
                                 15000);
        QTRY_VERIFY(test::childWindowsOf(window()->winId()).isEmpty());
        // The keyboard is the window's again after a click on it.
        test::clickItem(item("sidebar") ? item("sidebar") : window()->contentItem());
        QTRY_VERIFY(window()->isActive());
    }

    // The second way: the sign-in page in the system browser; its link comes back through the
    // operating system, which starts the program again with it (the single-instance hand-off).
    void signInWithTheWebBrowser() {
        test::BrowserStandIn browser;
        QDesktopServices::setUrlHandler("http", &browser, "open");
        auto unset = qScopeGuard([] { QDesktopServices::unsetUrlHandler("http"); });
        m_instance = std::make_unique<SingleInstance>();
        QVERIFY(m_instance->listen());
        startApp();
        QVERIFY(waitForPage("/loginView"));

        // A link that arrives before the student started a sign-in is ignored.
        // (This process answers the second start from its event loop, which the wait runs.)
        const auto secondStart = [](const QString& link) {
            QProcess system;
            system.start(QEMI_CLIENT_BIN, {link});
            return system.waitForStarted() &&
                   QTest::qWaitFor([&] { return system.state() == QProcess::NotRunning; }, 30000) &&
                   system.exitStatus() == QProcess::NormalExit && system.exitCode() == 0;
        };
        const QString early = "qemi://token/" + m_portal.issueToken() + "/";
        QVERIFY(secondStart(early));
        QTRY_VERIFY(m_log.join('\n').contains("ignored a sign-in link"));
        QCOMPARE(Storage::getValue(), std::nullopt);
        QCOMPARE(route(), QString("/loginView"));

        QQuickItem* link = nullptr;
        QTRY_VERIFY((link = item("signInWithBrowser")) && link->width() > 0);
        test::clickItem(link);
        QTRY_COMPARE(browser.opened.size(), 1);
        QCOMPARE(browser.opened.first().toString(), m_portal.baseUrl().toString() + "/auth/google");
        QVERIFY(hasToast("Continue signing in in your web browser."));
        QCOMPARE(route(), QString("/loginView"));

        // The browser shows the portal's page and the student presses its button.
        QNetworkAccessManager net;
        std::unique_ptr<QNetworkReply> reply(net.get(QNetworkRequest(browser.opened.first())));
        QTRY_VERIFY(reply->isFinished());
        const QString html = QString::fromUtf8(reply->readAll());
        const QRegularExpressionMatch href =
            QRegularExpression("href=\"(qemi://token/[^\"]+)\"").match(html);
        QVERIFY2(href.hasMatch(), qPrintable(html));
        const QString signInLink = href.captured(1);

        QVERIFY(secondStart(signInLink));

        QTRY_COMPARE(Storage::getValue(), LinkListener::tokenFromLink(signInLink));
        QTRY_COMPARE(route(), QString("/home"));
    }
};

QEMI_WEB_TEST_MAIN(TestSignIn)
#include "test_signin.moc"
