/*
 * Drives real web views and checks what a page can do to the program around it. Most tests build a
 * small QML window with show() or its wrappers, find objects in it by objectName, act on the page
 * through scripts or clicks, and then poll, because the engine answers asynchronously. Results are
 * read from QML properties, the signals of QemiSchemeHandler, the portal's request log, the disk,
 * or the process and X window lists. The portal, AppSettings, PageProcess's program and the
 * profile on disk are shared by the tests, so a test that changes the first three restores them
 * with a scope guard.
 */
#include "app/common/session/session.h"
#include "app/common/util/app_settings.h"
#include "app/common/util/link_listener.h"
#include "app/common/web/qemi_scheme_handler.h"
#include "app/common/web/web_profile.h"
#include "app/platform/page_process.h"
#include "app/platform/platform_setup.h"
#include "local_portal.h"
#include "page_process_support.h"
#include "test_environment.h"
#include "web_test_support.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWebEngineProfile>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <memory>

using namespace qemi;

// The web views of the program on their own: the profile, the qemi: links a page opens, the
// permission dialog, pop-up windows and the "Error" dialog, with real Qt WebEngine against the
// local portal; and the sign-in page in a process of its own (the client's program), placed in
// this process's window.
class TestSignInWeb : public QObject {
    Q_OBJECT

    LocalPortal m_portal;
    // Declared before m_window on purpose: members are destroyed in reverse order, so the window
    // goes before the engine that created it. close() keeps the same order by hand.
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QObject> m_window;

    // An empty folder. A program path inside it names no file, which gives
    // pageInItsOwnProcessFails a program that cannot start.
    QTemporaryDir m_missingProgram;

    // The path must begin with a slash, as it is appended to the base address as plain text.
    QString portal(const QString& path) const { return m_portal.baseUrl().toString() + path; }
    QQuickWindow* window() const { return qobject_cast<QQuickWindow*>(m_window.get()); }
    // Searches below m_window only and gives null when there is no window or no such name. Pop-ups
    // are separate windows, so the tests look for them with test::findInWindows instead.
    QObject* find(const char* name) const {
        return m_window ? m_window->findChild<QObject*>(QString::fromLatin1(name)) : nullptr;
    }

    // A window holding one component of the program (its QML text inside a Window).
    void show(const QString& content) {
        // Call close() first if a window is already up: this assignment destroys the previous
        // engine, and the old window must not outlive it.
        m_engine = std::make_unique<QQmlEngine>();
        m_engine->addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(m_engine.get());
        // The text has no file of its own, so the qrc address serves as its base for relative
        // names. The content goes in as raw QML, so quotes inside it must already be valid there.
        component.setData(QStringLiteral("import QtQuick\nimport Qemi\nWindow { width: 900; "
                                         "height: 700; visible: true\n%1\n}")
                              .arg(content)
                              .toUtf8(),
                          QUrl(QStringLiteral("qrc:/test/Host.qml")));
        // A QML mistake gives a null object here, and the next check prints the component's
        // errors. A failed check leaves only this helper, not the calling test, which is why
        // showView() returns null and its callers verify the result.
        m_window.reset(component.create());
        QVERIFY2(m_window, qPrintable(component.errorString()));
        QVERIFY(QTest::qWaitForWindowExposed(window()));
    }
    void close() {
        // The window goes before its engine. Qt Quick and WebEngine put off part of their cleanup
        // with deleteLater(), so the deferred deletions are sent explicitly. Without that, views
        // and profiles could live on into the next test or hold files the current one is about to
        // inspect.
        m_window.reset();
        m_engine.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    // A window with one AppWebEngineView; it has loaded url unless url is empty.
    QObject* showView(const QString& url, const QString& extra = {}) {
        // Both values are filled in by one arg() call, so a percent sign in the address, as in an
        // escaped link, is not taken for a placeholder when extra is inserted. extra holds further
        // QML properties, such as "allowPopups: false".
        show(QStringLiteral("AppWebEngineView { objectName: \"view\"; anchors.fill: parent; "
                            "url: \"%1\"; %2 }")
                 .arg(url, extra));
        QObject* view = find("view");
        return view && (url.isEmpty() || test::waitForPage(view, url)) ? view : nullptr;
    }
    // The sign-in page's component under a 44-pixel bar, as its screen shows it.
    void showSignInPage(const QString& address) {
        // The height left for the page is the window's less 44: 656 of the initial 700 pixels.
        // pageInItsOwnProcess relies on these numbers.
        show(QString("EmbeddedLoginWebView { objectName: \"embedded\"; anchors.fill: parent; "
                     "anchors.topMargin: 44; address: \"%1\" }")
                 .arg(address));
    }
    // Loads the body as a page of the portal's origin (or of base) and waits until it has
    // loaded.
    bool loadPage(QObject* view, const QString& body, const QUrl& base = {}) {
        QMetaObject::invokeMethod(
            view, "loadHtml",
            Q_ARG(QString, "<html><body data-loaded='yes'>" + body + "</body></html>"),
            Q_ARG(QUrl, base.isEmpty() ? QUrl(portal("/")) : base));
        return QTest::qWaitFor(
            [&] {
                return test::runScript(view, "document.readyState === 'complete' && "
                                             "document.body.dataset.loaded === 'yes'")
                    .toBool();
            },
            30000);
    }

private slots:
    // The portal listens first because the address stored in the settings is read from it
    // afterwards. Origin checks in the tests compare pages with this address.
    void initTestCase() {
        QVERIFY(m_portal.listen());
        AppSettings::instance().setPortalUrl(m_portal.baseUrl().toString());
    }
    // Qt Test runs this after every test function and every data row, also when a check has ended
    // the test early, so no window carries over to the next one.
    void cleanup() { close(); }

    void profileOfTheProgram() {
        QObject* view = showView(portal("/auth/google"));
        QVERIFY(view);
        auto* profile = view->property("profile").value<QQuickWebEngineProfile*>();
        QVERIFY(profile);
        const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        // Makes sure the run writes below the test's own user folder before any other path is
        // compared, so the tests that end sessions and scan files do not touch a real user's data.
        QVERIFY(data.startsWith(test::userFolder()));
        QVERIFY(!profile->isOffTheRecord());
        QCOMPARE(profile->persistentStoragePath(), WebProfile::sessionStoragePath());
        // The storage folder carries a name of its own per session, starting with "s-", while the
        // cache folder below has a fixed name. sessionEndClearsTheWebState depends on that name
        // changing.
        QVERIFY(profile->persistentStoragePath().startsWith(data + "/webengine/s-"));
        QCOMPARE(profile->cachePath(), cache + "/webengine");
        QCOMPARE(profile->persistentCookiesPolicy(),
                 QQuickWebEngineProfile::ForcePersistentCookies);
        QCOMPARE(profile->httpCacheType(), QQuickWebEngineProfile::MemoryHttpCache);
        QCOMPARE(profile->httpCacheMaximumSize(), WebProfile::kCacheBytes);

        // The portal (and the sign-in provider after it) sees a plain Chromium user agent.
        const QByteArray sent = m_portal.requests("/auth/google").last().header("user-agent");
        QVERIFY2(sent.contains("Chrome/") && !sent.contains("QtWebEngine"), sent.constData());
        QCOMPARE(test::runScript(view, "navigator.userAgent").toString(), QString::fromUtf8(sent));
        QCOMPARE(profile->httpUserAgent(), QString::fromUtf8(sent));
    }

    void userAgentWithoutTheEngineToken_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("plain");
        // The token goes together with one of the spaces around it: "Gecko) QtWebEngine/6.4.2
        // Chrome/" becomes "Gecko) Chrome/" with a single space. The second row checks that a text
        // without the token comes back unchanged.
        QTest::newRow("engine token in the middle")
            << "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) "
               "QtWebEngine/6.4.2 Chrome/102.0.5005.177 Safari/537.36"
            << "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) "
               "Chrome/102.0.5005.177 Safari/537.36";
        QTest::newRow("already plain") << "Mozilla/5.0 Chrome/102.0 Safari/537.36"
                                       << "Mozilla/5.0 Chrome/102.0 Safari/537.36";
    }
    void userAgentWithoutTheEngineToken() {
        QFETCH(QString, engine);
        QFETCH(QString, plain);
        QCOMPARE(WebProfile::withoutEngineToken(engine), plain);
    }

    // Cookies (session cookies too) and site storage are kept on disk, so the portal's own
    // sign-in state survives a restart.
    void pageStateSurvivesARestart() {
        QObject* view = showView(portal("/org/about"));
        QVERIFY(view);
        // The cookie has no expiry, so a browser would normally drop it at exit; it survives only
        // through the ForcePersistentCookies policy. The closing "true" gives the script a plain
        // result.
        test::runScript(view, "document.cookie = 'portal_session=s1; path=/'; "
                              "localStorage.setItem('remembered', 'yes'); true");
        // Closing the window and the engine stands in for a restart: the next showView() builds
        // both anew. The session is not ended in between, so the storage path stays the same and
        // the second view opens the same folder.
        close();
        // The engine writes its cookie store in the background, so the file is waited for rather
        // than expected at once.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(WebProfile::sessionStoragePath() + "/Cookies"),
                                 20000);

        view = showView(portal("/org/about"));
        QVERIFY(view);
        QVERIFY(test::runScript(view, "document.cookie").toString().contains("portal_session=s1"));
        QCOMPARE(test::runScript(view, "localStorage.getItem('remembered')").toString(),
                 QString("yes"));
    }

    void qemiLinksFromAPage_data() {
        QTest::addColumn<QString>("base"); // the page's address; empty: the portal's
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("action"); // a script run once the page has loaded
        QTest::addColumn<QString>("token");  // the token of what reaches the link stream; empty:
                                             // nothing
        QTest::newRow("clicked link") << ""
                                      << "<a id='go' href='qemi://token/12|abcDEF/'>Continue</a>"
                                      << "click"
                                      << "12|abcDEF";
        QTest::newRow("scripted redirect") << ""
                                           << "<p>Signing in</p>"
                                           << "location.href = 'qemi://token/by-script/'"
                                           << "by-script";
        // In the two subresource rows the engine requests the qemi: address while the page loads,
        // so no action is needed. Only a navigation of the page itself counts as a link.
        QTest::newRow("an image is no link") << ""
                                             << "<img src='qemi://token/image/'>"
                                             << ""
                                             << "";
        QTest::newRow("a frame is no link") << ""
                                            << "<iframe src='qemi://token/frame/'></iframe>"
                                            << ""
                                            << "";
        // A page of another site cannot sign the student into an account of its choosing.
        QTest::newRow("another site's clicked link")
            << "https://elsewhere.example/"
            << "<a id='go' href='qemi://token/forged/'>Continue</a>"
            << "click"
            << "";
        QTest::newRow("another site's scripted redirect")
            << "https://elsewhere.example/"
            << "<p>Signing in</p>"
            << "location.href = 'qemi://token/forged/'"
            << "";
        QTest::newRow("same host, another port") << "http://127.0.0.1:1/"
                                                 << "<p>Signing in</p>"
                                                 << "location.href = 'qemi://token/forged/'"
                                                 << "";
    }
    void qemiLinksFromAPage() {
        QFETCH(QString, base);
        QFETCH(QString, body);
        QFETCH(QString, action);
        QFETCH(QString, token);
        QObject* view = showView(QString());
        QVERIFY(view);
        QStringList links;
        QStringList refused;
        // The view is the context object of both connections, so they end with it and a later row
        // does not add to these lists. linkRefused reports the link with its token masked as ***,
        // which is why the wait below looks for that text and not for "last".
        connect(&QemiSchemeHandler::instance(), &QemiSchemeHandler::linkOpened, view,
                [&](const QString& l) { links << l; });
        connect(&QemiSchemeHandler::instance(), &QemiSchemeHandler::linkRefused, view,
                [&](const QString& l) { refused << l; });
        const QUrl page = base.isEmpty() ? QUrl(portal("/")) : QUrl(base);
        QVERIFY(loadPage(view, body, page));
        if (action == "click") {
            QVERIFY(test::clickElement(view, "#go"));
        } else if (!action.isEmpty()) {
            // An empty action runs nothing: those rows are about what loading the page alone does.
            test::runScript(view, action + "; true");
        }
        // A last link that always comes: whatever the page did before has arrived by then.
        test::runScript(view, "setTimeout(function() { location.href = 'qemi://token/last/' }, "
                              "50); true");
        QTRY_VERIFY_WITH_TIMEOUT(
            links.contains("qemi://token/last/") || refused.contains("qemi://token/***/"), 15000);
        // The closing link is taken out so that only the page's own links are compared. It is
        // present only where the page's origin may open links, and removing a missing entry does
        // nothing.
        links.removeAll("qemi://token/last/");
        QStringList tokens;
        for (const QString& link : std::as_const(links)) {
            tokens << LinkListener::tokenFromLink(link).value_or("(not a sign-in link)");
        }
        QCOMPARE(tokens, token.isEmpty() ? QStringList() : QStringList{token});
        // The page stays where it was.
        QCOMPARE(view->property("url").toUrl(), page);
        QCOMPARE(test::runScript(view, "document.body.innerHTML.length > 0").toBool(), true);
    }

    // The engine reports the address escaped; the link stream gets it decoded once, as a link
    // from the system browser.
    void linkTextAsTheEngineReportsIt() {
        // QUrl escapes the bar as %7C. tokenFromLink() undoes this exactly once, so the text must
        // stay escaped until then; decoding earlier as well would alter a token that itself
        // contains a percent sequence.
        const QString link = QemiSchemeHandler::linkText(QUrl("qemi://token/12|abc/"));
        QCOMPARE(link, QString("qemi://token/12%7Cabc/"));
        QCOMPARE(LinkListener::tokenFromLink(link), std::optional<QString>("12|abc"));
    }

    void permissionRequests_data() {
        QTest::addColumn<QString>("request"); // pushes 'granted' or 'denied' onto window.answers
        QTest::addColumn<QString>("kind");
        QTest::newRow("notifications")
            << "Notification.requestPermission().then(function(r) { answers.push(r) })"
            << "notifications";
        // Error code 1 is the web standard's PERMISSION_DENIED. Any other error means the
        // permission was given but no position could be found, as on a machine without a location
        // source, so it counts as granted.
        QTest::newRow("location") << "navigator.geolocation.getCurrentPosition("
                                     "function() { answers.push('granted') }, "
                                     "function(e) { answers.push(e.code === 1 ? 'denied' : "
                                     "'granted') })"
                                  << "location";
    }
    void permissionRequests() {
        QFETCH(QString, request);
        QFETCH(QString, kind);
        QObject* view = showView(portal("/org/about"));
        QVERIFY(view);
        // The array lives in the page and is not reset between the three requests, so its joined
        // text is the history so far: "denied", then "denied,granted".
        test::runScript(view, "window.answers = []; true");
        QObject* dialog = find("webPermissionDialog");
        QVERIFY(dialog);
        const auto ask = [&] {
            test::runScript(view, request + "; true");
            return QTest::qWaitFor([&] { return dialog->property("visible").toBool(); }, 15000);
        };
        const auto answers = [&] { return test::runScript(view, "answers.join(',')").toString(); };
        // A dialog is visible as soon as its opening starts but "opened" only when its transition
        // is over. The click waits for the latter, so the button has reached its final place.
        const auto press = [&](const char* name) {
            QQuickItem* button = qobject_cast<QQuickItem*>(find(name));
            QTRY_VERIFY(button && dialog->property("opened").toBool());
            test::clickItem(button);
        };

        QVERIFY(ask());
        QCOMPARE(dialog->property("title").toString(),
                 QString("Please allow the Permission for best Experience"));
        // The expected text names the asking page by scheme and host, without a port.
        QCOMPARE(find("webPermissionText")->property("text").toString(),
                 "QEMI has requested permission '" + kind + "'\nAsked by http://127.0.0.1");
        press("denyPermission");
        QTRY_COMPARE(answers(), QString("denied"));
        QTRY_VERIFY(!dialog->property("visible").toBool());

        // A denied kind is asked again.
        QVERIFY(ask());
        press("allowPermission");
        QTRY_COMPARE(answers(), QString("denied,granted"));
        QTRY_VERIFY(!dialog->property("visible").toBool());

        // A dialog closed without an answer leaves the request to the engine: nothing is
        // granted or refused.
        QVERIFY(ask());
        QTest::keyClick(window(), Qt::Key_Escape);
        QTRY_VERIFY(!dialog->property("visible").toBool());
        // The history has not grown: had Escape counted as an answer, a third entry would stand
        // here.
        QCOMPARE(answers(), QString("denied,granted"));
    }

    // Only the portal, its sign-in page and the meeting service may ask; any other origin is
    // refused without a dialog.
    void permissionRequestsByOrigin_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<bool>("asks");
        QTest::newRow("another site") << "https://elsewhere.example/" << false;
        QTest::newRow("the portal's host on another port") << "http://127.0.0.1:1/" << false;
        // The host comes from the settings and not from a literal, so the row follows whatever
        // meeting service is configured there.
        QTest::newRow("the meeting service")
            << "https://" + AppSettings::instance().meetHost() + "/" << true;
    }
    void permissionRequestsByOrigin() {
        QFETCH(QString, base);
        QFETCH(bool, asks);
        QObject* view = showView(QString());
        QVERIFY(view);
        QVERIFY(loadPage(view, "<p>asks</p>", QUrl(base)));
        QObject* dialog = find("webPermissionDialog");
        test::runScript(view, "window.answers = []; Notification.requestPermission()"
                              ".then(function(r) { answers.push(r) }); true");
        if (asks) {
            QTRY_VERIFY_WITH_TIMEOUT(dialog->property("visible").toBool(), 15000);
            QCOMPARE(find("webPermissionText")->property("text").toString(),
                     "QEMI has requested permission 'notifications'\nAsked by " + base.chopped(1));
            return;
        }
        // The page's answer is awaited first. Checking the dialog straight away would pass simply
        // because the request had not been handled yet.
        QTRY_COMPARE_WITH_TIMEOUT(test::runScript(view, "answers.join(',')").toString(),
                                  QString("denied"), 15000);
        QVERIFY(!dialog->property("visible").toBool());
    }

    // A local file reaches no other file (nor the network): the page below cannot read the file
    // beside it.
    void localFilesReachNoOtherFile() {
        QTemporaryDir dir;
        QFile secret(dir.path() + "/secret.txt");
        QVERIFY(secret.open(QIODevice::WriteOnly));
        secret.write("private notes");
        secret.close();
        QFile html(dir.path() + "/page.html");
        // The page lies in the same folder as the text file, the closest neighbour a local page
        // can have. Both files are closed before the view loads, so their content is on disk and a
        // "refused" cannot come from a missing or empty file.
        QVERIFY(html.open(QIODevice::WriteOnly));
        html.write("<html><body>local</body></html>");
        html.close();
        QObject* view = showView(QUrl::fromLocalFile(html.fileName()).toString());
        QVERIFY(view);
        // The request is synchronous, so the result is known when the script returns. A blocked
        // read throws and gives "refused"; a successful one would give "read: private notes",
        // which also shows up in the failure message.
        const QString read = test::runScript(view, "(function() { try { const x = new "
                                                   "XMLHttpRequest(); x.open('GET', "
                                                   "'secret.txt', false); x.send(); return "
                                                   "'read: ' + x.responseText } catch (e) { "
                                                   "return 'refused' } })()")
                                 .toString();
        QCOMPARE(read, QString("refused"));
        QObject* settings = view->property("settings").value<QObject*>();
        QCOMPARE(settings->property("localContentCanAccessFileUrls").toBool(), false);
        QCOMPARE(settings->property("localContentCanAccessRemoteUrls").toBool(), false);
    }

    // The web state of the views ends with the session (logout, the return to sign-in): the
    // next student's "Continue to Google" does not continue the last one's sign-in, and nothing
    // a page stored (cookies, local storage, IndexedDB) is found by the next session's pages.
    void sessionEndClearsTheWebState_data() {
        QTest::addColumn<bool>("viewOpen");
        QTest::newRow("while a web view is open") << true;
        QTest::newRow("while no web view is open") << false;
    }
    void sessionEndClearsTheWebState() {
        QFETCH(bool, viewOpen);
        QObject* view = showView(portal("/org/about"));
        QVERIFY(view);
        // Fills three kinds of storage. The cookie lasts a day (86400 seconds), so it is a
        // persistent one. IndexedDB works asynchronously, and window.stored is set only when its
        // transaction has completed; ending the session earlier could find nothing to clear.
        test::runScript(view, "document.cookie = 'provider_session=s1; max-age=86400; path=/'; "
                              "localStorage.setItem('remembered', 'yes'); "
                              "var r = indexedDB.open('kept', 1); "
                              "r.onupgradeneeded = e => e.target.result.createObjectStore('s'); "
                              "r.onsuccess = e => { var tx = e.target.result.transaction('s', "
                              "'readwrite'); tx.objectStore('s').put('yes', 'k'); "
                              "tx.oncomplete = () => { window.stored = true; }; }; true");
        QTRY_VERIFY_WITH_TIMEOUT(test::runScript(view, "window.stored === true").toBool(), 15000);
        QVERIFY(test::runScript(view, "document.cookie").toString().contains("provider_session"));
        // Taken before the session ends, because the path then changes to a new folder and the old
        // one could no longer be asked for.
        const QString folder = WebProfile::sessionStoragePath();
        // Searches the raw cookie file for the cookie's name. An unreadable file counts as not
        // having it, so the caller keeps polling.
        const auto cookieFileHasIt = [folder] {
            QFile file(folder + "/Cookies");
            return file.open(QIODevice::ReadOnly) && file.readAll().contains("provider_session");
        };
        if (!viewOpen) {
            close();
            // With the view closed, the session ends only after the cookie has really reached the
            // disk. Otherwise the test could pass because nothing had been written.
            QTRY_VERIFY_WITH_TIMEOUT(cookieFileHasIt(), 20000);
        }
        Session::instance().end();
        // The new path applies as soon as end() returns, without waiting.
        QVERIFY(WebProfile::sessionStoragePath() != folder);
        if (viewOpen) {
            // The open view moves to the fresh profile at once; the old one goes with its folder.
            QTRY_VERIFY_WITH_TIMEOUT(
                !test::runScript(view, "document.cookie").toString().contains("provider_session"),
                15000);
            QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(folder), 15000);
            close();
        }
        // With no view open, the folder must already be gone here, since that row has not waited
        // for it. With one open, the wait above allows the old profile time to let go of its
        // files.
        QVERIFY(!QFileInfo::exists(folder));
        view = showView(portal("/org/about"));
        QVERIFY(view);
        QVERIFY(!test::runScript(view, "document.cookie").toString().contains("provider_session"));
        QVERIFY(test::runScript(view, "localStorage.getItem('remembered')").isNull());
        // Opening the database creates it anew if the old one is gone, so the read itself succeeds
        // and finds no value: String(undefined) gives "undefined". Surviving data would give
        // "yes". "pending" marks a read that has not finished and is waited out.
        test::runScript(view, "window.found = 'pending'; var r = indexedDB.open('kept', 1); "
                              "r.onupgradeneeded = e => e.target.result.createObjectStore('s'); "
                              "r.onsuccess = e => { var g = e.target.result.transaction('s')"
                              ".objectStore('s').get('k'); "
                              "g.onsuccess = () => { window.found = String(g.result); }; }; true");
        QTRY_VERIFY_WITH_TIMEOUT(
            test::runScript(view, "window.found").toString() != QLatin1String("pending"), 15000);
        QCOMPARE(test::runScript(view, "window.found").toString(), QString("undefined"));
    }

    // No page is written to disk: the one that carried a sign-in link (token included) stays
    // in memory.
    void noPageReachesTheDisk() {
        // The time in milliseconds makes the text unique to this run, so a file left by an earlier
        // one cannot match.
        const QByteArray marker = "qemi://token/kept-off-the-disk-" +
                                  QByteArray::number(QDateTime::currentMSecsSinceEpoch()) + "/";
        m_portal.setFault("/org/about",
                          Fault::replaceBody("<html><body><a id='continue' href='" + marker +
                                                 "'>Continue</a></body></html>",
                                             "text/html; charset=utf-8"));
        // The portal serves the other tests too, which expect its usual /org/about page. The guard
        // brings it back even when a check below returns early.
        auto clear = qScopeGuard([this] { m_portal.clearFault("/org/about"); });
        QObject* view = showView(portal("/org/about"));
        QVERIFY(view);
        // Proves that the page with the marker really was loaded and parsed. Without this, a
        // failed replacement would leave the disk scan nothing to find and the test would pass.
        QCOMPARE(test::runScript(view, "document.getElementById('continue').getAttribute('href')")
                     .toString()
                     .toUtf8(),
                 marker);
        close();
        // The scan starts after the view is closed, so what the engine writes while shutting down
        // is included. It covers hidden files and all subfolders, and a hit fails with the file's
        // name.
        QDirIterator files(test::userFolder(), QDir::Files | QDir::Hidden,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY2(!file.readAll().contains(marker), qPrintable(file.fileName()));
        }
    }

    // The indicator under the (transparent) sign-in view goes once the page has loaded: a page
    // without a background of its own would show it through.
    void signInIndicatorGoesOnceThePageHasLoaded() {
        show(QString("EmbeddedLoginWebView { objectName: \"embedded\"; anchors.fill: parent; "
                     "address: \"%1\" }")
                 .arg(portal("/auth/google")));
        auto* indicator = qobject_cast<QQuickItem*>(find("signInPageLoading"));
        QVERIFY(indicator);
        QObject* view = nullptr;
        // The view does not exist right after show(), so the search is part of the polled
        // condition and assigns the pointer once it succeeds.
        QTRY_VERIFY_WITH_TIMEOUT((view = find("signInWebView")), 20000);
        QVERIFY(test::waitForPage(view, "/auth/google"));
        QTRY_VERIFY(!indicator->isVisible());
    }

    void popUpWindows() {
        QObject* view = showView(portal("/org/about"));
        QVERIFY(view);
        test::runScript(view, QString("window.chooser = window.open('%1', 'chooser', "
                                      "'width=480,height=600'); true")
                                  .arg(portal("/auth/google")));
        // A QPointer turns null when its object is deleted, so the later checks tell a destroyed
        // pop-up from one merely hidden.
        QPointer<QQuickWindow> popup;
        QTRY_VERIFY_WITH_TIMEOUT(
            (popup = qobject_cast<QQuickWindow*>(test::findInWindows("webPopupWindow"))), 15000);
        QTRY_VERIFY(popup->isVisible());
        QObject* popupView = popup->property("webView").value<QObject*>();
        QVERIFY(test::waitForPage(popupView, "/auth/google"));
        // The size is the one the page asked for in window.open ("width=480,height=600").
        QCOMPARE(popup->width(), 480);
        QCOMPARE(popup->height(), 600);
        QCOMPARE(popup->title(), QString("Sign in - QEMI"));
        // A window of the program, above its window, with the same settings.
        QCOMPARE(popup->transientParent(), window());
        QObject* popupSettings = popupView->property("settings").value<QObject*>();
        QCOMPARE(popupSettings->property("localContentCanAccessFileUrls").toBool(), false);
        QCOMPARE(popupSettings->property("localContentCanAccessRemoteUrls").toBool(), false);
        // The page closes the window it opened.
        test::runScript(view, "window.chooser.close(); true");
        QTRY_VERIFY(popup.isNull());

        // A pop-up goes with the view that opened it.
        test::runScript(view, QString("window.open('%1'); true").arg(portal("/org/about")));
        QTRY_VERIFY_WITH_TIMEOUT(
            (popup = qobject_cast<QQuickWindow*>(test::findInWindows("webPopupWindow"))), 15000);
        close();
        QTRY_VERIFY(popup.isNull());

        // Where pop-ups are not allowed, the page gets no window.
        view = showView(portal("/org/about"), "allowPopups: false");
        QVERIFY(view);
        QCOMPARE(test::runScript(view, "window.open('about:blank') === null").toBool(), true);
        QVERIFY(!test::findInWindows("webPopupWindow"));
    }

    // The sign-in page in a process of its own: its window sits where the card is, follows it and
    // hides with it; the link its page opens reaches this process; the process and everything it
    // started end with the page.
    void pageInItsOwnProcess() {
        // With a program set, the sign-in page runs in a process started from it. The setting is
        // global and an empty one brings back the view inside this process, which
        // signInIndicatorGoesOnceThePageHasLoaded and others look for; hence the guard.
        PageProcess::setProgram(QStringLiteral(QEMI_CLIENT_BIN));
        auto restore = qScopeGuard([] { PageProcess::setProgram({}); });
        // Created before the page is shown, because the page follows its link on its own and the
        // signal could otherwise be missed.
        QSignalSpy links(&QemiSchemeHandler::instance(), &QemiSchemeHandler::linkOpened);
        // The portal's page that follows its own sign-in link once it has loaded.
        showSignInPage(portal("/auth/google?auto=1"));
        QObject* host = find("signInPageHost");
        QVERIFY(host->property("ownProcess").toBool());
        QTRY_VERIFY_WITH_TIMEOUT(host->property("pageLoaded").toBool(), 30000);
        const qint64 pid = host->property("processId").toLongLong();
        QVERIFY(pid > 0);
        QVERIFY(test::commandLineOf(pid).contains("--page-window"));
        QTRY_VERIFY(!qobject_cast<QQuickItem*>(find("signInPageLoading"))->isVisible());

        QTRY_COMPARE_WITH_TIMEOUT(links.count(), 1, 30000);
        const QString link = links.first().first().toString();
        QVERIFY(link.startsWith("qemi://token/"));
        QVERIFY(m_portal.isTokenValid(link.mid(13).chopped(1)));
        // The web engine runs in the page's process, not here.
        QVERIFY(!find("signInWebView"));
        bool renderer = false;
        // The engine starts helper processes named QtWebEngineProcess. Finding one below the
        // page's process shows that the engine really runs there.
        for (qint64 below : test::descendantsOf(pid)) {
            renderer = renderer || test::commandLineOf(below).contains("QtWebEngineProcess");
        }
        QVERIFY(renderer);

        // Its window in the card: under the 44-pixel margin, the window's width.
        const quint64 ours = window()->winId();
        // Holds only when there is exactly one child window, it can be seen and its geometry
        // matches exactly. The position is relative to this program's window, not to the screen.
        const auto placedAt = [ours](const QRect& where) {
            const QList<test::XWindow> inside = test::childWindowsOf(ours);
            return inside.size() == 1 && inside.first().viewable &&
                   inside.first().geometry == where;
        };
        // The page fills the window under the 44-pixel margin: 700 - 44 = 656 high at first, then
        // 600 - 44 = 556 after the resize. The placement is polled because another process's
        // window follows with a delay.
        QTRY_VERIFY_WITH_TIMEOUT(placedAt(QRect(0, 44, 900, 656)), 10000);
        window()->resize(700, 600);
        QTRY_VERIFY_WITH_TIMEOUT(placedAt(QRect(0, 44, 700, 556)), 10000);
        find("embedded")->setProperty("visible", false);
        // value(0) yields a default entry when the list is empty, where first() requires an
        // element.
        QTRY_VERIFY_WITH_TIMEOUT(!test::childWindowsOf(ours).value(0).viewable, 10000);
        find("embedded")->setProperty("visible", true);
        QTRY_VERIFY_WITH_TIMEOUT(placedAt(QRect(0, 44, 700, 556)), 10000);

        // Collected while the processes still run: once the parent has ended, its children can no
        // longer be found through it.
        const QList<qint64> family = test::descendantsOf(pid) << pid;
        close();
        QTRY_VERIFY_WITH_TIMEOUT(std::all_of(family.begin(), family.end(), test::processEnded),
                                 15000);
    }

    // Over HTTPS with a CA of the settings (the local portal's test CA): the page's process
    // trusts the same CAs as the program.
    void pageInItsOwnProcessOverHttps() {
        PageProcess::setProgram(QStringLiteral(QEMI_CLIENT_BIN));
        LocalPortal secure;
        const QString certs = LocalPortal::defaultCertDir();
        // The certificate and key are given before listen(), so the portal serves TLS from its
        // first connection.
        QVERIFY(secure.setTlsFiles(certs + "/server.pem", certs + "/server.key"));
        QVERIFY(secure.listen());
        AppSettings::instance().setPortalUrl(secure.baseUrl().toString());
        AppSettings::instance().setCaFile(certs + "/ca.pem");
        // Runs before "secure" is destroyed, since locals go in reverse order, so the shared
        // settings never point to a portal that is gone. Program, address and CA file are restored
        // together because the other tests use plain HTTP.
        auto restore = qScopeGuard([this] {
            PageProcess::setProgram({});
            AppSettings::instance().setPortalUrl(m_portal.baseUrl().toString());
            AppSettings::instance().setCaFile({});
        });
        QSignalSpy links(&QemiSchemeHandler::instance(), &QemiSchemeHandler::linkOpened);
        showSignInPage(secure.baseUrl().toString() + "/auth/google?auto=1");
        QTRY_VERIFY_WITH_TIMEOUT(find("signInPageHost")->property("pageLoaded").toBool(), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(links.count(), 1, 30000);
        // Asked of the HTTPS portal, which issued the token, and not of m_portal.
        QVERIFY(secure.isTokenValid(links.first().first().toString().mid(13).chopped(1)));
        QVERIFY(!find("webErrorDialog")->property("visible").toBool());
    }

    // A page whose process cannot start or ends, or whose own page process ends, shows the
    // "Error" dialog with its code; the indicator stays and no process is left.
    void pageInItsOwnProcessFails_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("code");
        QTest::newRow("the program cannot start") << "missing"
                                                  << "page_process_unavailable";
        QTest::newRow("its process ends") << "process"
                                          << "page_process_ended";
        // The code is a piece of a regular expression: the engine may report a killed renderer as
        // crashed or as killed, and both are accepted.
        QTest::newRow("its page's renderer ends") << "renderer"
                                                  << "render_process_(crashed|killed)";
    }
    void pageInItsOwnProcessFails() {
        QFETCH(QString, how);
        QFETCH(QString, code);
        PageProcess::setProgram(how == "missing" ? m_missingProgram.path() + "/qemi"
                                                 : QStringLiteral(QEMI_CLIENT_BIN));
        auto restore = qScopeGuard([] { PageProcess::setProgram({}); });
        showSignInPage(portal("/auth/google"));
        QObject* host = find("signInPageHost");
        QList<qint64> family;
        if (how != "missing") {
            QTRY_VERIFY_WITH_TIMEOUT(host->property("pageLoaded").toBool(), 30000);
            const qint64 pid = host->property("processId").toLongLong();
            // Taken before the kill, while the process tree is intact. In the "missing" row the
            // list stays empty, and the all_of below is then true at once.
            family = test::descendantsOf(pid) << pid;
            qint64 victim = pid;
            if (how == "renderer") {
                for (qint64 below : test::descendantsOf(pid)) {
                    if (test::commandLineOf(below).contains("--type=renderer")) {
                        victim = below;
                    }
                }
                // Without a renderer the victim would still be the page's main process, and the
                // kill would test the "process" row a second time.
                QVERIFY(victim != pid);
            }
            ::kill(pid_t(victim), SIGKILL);
        }

        QObject* dialog = find("webErrorDialog");
        QTRY_VERIFY_WITH_TIMEOUT(dialog->property("visible").toBool(), 20000);
        const QString text = find("webErrorText")->property("text").toString();
        // The code must stand on the first line, and the message after it must not be empty.
        QVERIFY2(QRegularExpression("^Code: " + code + "\nMessage: .+").match(text).hasMatch(),
                 qPrintable(text));
        // The indicator stays in place of the page.
        const auto shown = [this](const char* name) {
            return qobject_cast<QQuickItem*>(find(name))->isVisible();
        };
        // Which of the two indicators shows depends on how far the page had come, so either will
        // do.
        QVERIFY(shown("signInStarting") || shown("signInPageLoading"));
        // A process id of 0 stands for no process.
        QCOMPARE(host->property("processId").toLongLong(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(std::all_of(family.begin(), family.end(), test::processEnded),
                                 15000);
        QTRY_VERIFY(test::childWindowsOf(window()->winId()).isEmpty());
    }

    // Closed while its process still starts: the process ends all the same.
    void pageInItsOwnProcessClosedWhileStarting() {
        PageProcess::setProgram(QStringLiteral(QEMI_CLIENT_BIN));
        auto restore = qScopeGuard([] { PageProcess::setProgram({}); });
        showSignInPage(portal("/auth/google"));
        // Read at once, with no waiting, so that the start is still under way. The check that
        // "ready" is false confirms it; otherwise closing would only repeat the case of a running
        // page.
        const qint64 pid = find("signInPageHost")->property("processId").toLongLong();
        QVERIFY(pid > 0);
        QVERIFY(!find("signInPageHost")->property("ready").toBool());
        close();
        QTRY_VERIFY_WITH_TIMEOUT(test::processEnded(pid), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(test::descendantsOf(pid).isEmpty(), 15000);
    }

    void errorDialogWhenThePageProcessEnds() {
        show(QString("EmbeddedLoginWebView { objectName: \"embedded\"; anchors.fill: parent; "
                     "address: \"%1\" }")
                 .arg(portal("/auth/google")));
        QObject* view = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((view = find("signInWebView")), 20000);
        QVERIFY(test::waitForPage(view, "/auth/google"));
        // No program is set here, so the view is in this process and only its renderer is a
        // separate one. Killing that leaves the test itself running.
        const qint64 pid = view->property("renderProcessPid").toLongLong();
        QVERIFY(pid > 0);
        ::kill(pid_t(pid), SIGKILL);

        QObject* dialog = find("webErrorDialog");
        QTRY_VERIFY_WITH_TIMEOUT(dialog->property("visible").toBool(), 15000);
        QCOMPARE(dialog->property("title").toString(), QString("Error"));
        const QString text = find("webErrorText")->property("text").toString();
        QVERIFY2(QRegularExpression("^Code: render_process_(crashed|killed)\nMessage: .+")
                     .match(text)
                     .hasMatch(),
                 qPrintable(text));
        auto* continueButton = qobject_cast<QQuickItem*>(find("continueButton"));
        // The button has no width until the dialog is laid out, and a click aimed at it before
        // then could miss.
        QTRY_VERIFY(continueButton->width() > 0);
        test::clickItem(continueButton);
        QTRY_VERIFY(!dialog->property("visible").toBool());
        // The indicator stays in place of the page.
        QVERIFY(!find("signInWebViewLoader")->property("visible").toBool());
    }
};

// The class uses Q_OBJECT inside a .cpp file, so its moc file has to be included here, after the
// class.
QEMI_WEB_TEST_MAIN(TestSignInWeb)
#include "test_signin_web.moc"
