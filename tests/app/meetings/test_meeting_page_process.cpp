#include "../auth/page_process_support.h"
#include "../auth/web_test_support.h"
#include "app/common/web/page_window/page_window_host.h"
#include "app/core/manual_timing.h"
#include "app/core/route_names.h"
#include "app/modules/meetings/controllers/meeting_controller.h"
#include "app/modules/meetings/controllers/meeting_page_scripts.h"
#include "app/platform/page_process.h"
#include "home_window.h"
#include "test_waits.h"
#include "window_test.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QQuickItem>
#include <QScopeGuard>
#include <QScreen>

using namespace qemi;

// The meeting screen with its page in a process of its own (the client's program started again),
// used with the real mouse through the X server: the page loads the meeting with the student's
// name, the page's console tells the controller that the join controls showed, a page that does
// not load makes the screen offer the system browser, and the screen's controls, drawn in the
// page's window, act in the program. Nothing of the page's is left once the screen closes.
class TestMeetingPageProcess : public QObject, protected test::WindowTest {
    Q_OBJECT

    ManualTiming m_timing{QDateTime::currentMSecsSinceEpoch()};
    MeetingController* m_meeting = nullptr;
    QStringList m_console;

    QString portal(const QString& path) const {
        return QString("https://127.0.0.1:%1%2").arg(m_portal.port()).arg(path);
    }
    QQuickItem* host() const { return test::findItems(m_window, "meetingPageHost").value(0); }
    // Where a control of the screen lies: the page's window draws it where the screen's own,
    // hidden while the page shows, would be.
    QPoint controlOnScreen(const QString& name) const {
        QQuickItem* item = test::findItems(m_window, name).value(0);
        return item ? item->mapToGlobal(QPointF(item->width() / 2, item->height() / 2)).toPoint()
                    : QPoint();
    }
    // "Join Meeting" with this link; the page's process once its page has loaded.
    qint64 join(const QString& link) {
        Fault fault;
        fault.setValues.append({"data.data.zoom_link", link});
        m_portal.setFault("/api/profile", fault);
        m_meeting->joinMeeting();
        if (!QTest::qWaitFor(
                [this] { return Navigator::instance().currentRoute() == Routes::meetingView; },
                10000)) {
            return 0;
        }
        auto* pageHost = qobject_cast<PageWindowHost*>(host());
        if (!pageHost) {
            return 0;
        }
        m_console.clear();
        connect(pageHost, &PageWindowHost::consoleMessage, this,
                [this](const QString& message) { m_console.append(message); });
        if (!QTest::qWaitFor([pageHost] { return pageHost->pageLoaded(); }, 30000)) {
            return 0;
        }
        return host()->property("processId").toLongLong();
    }
    // The colour shown at a point of the screen, whichever window drew it.
    static QColor screenPixel(const QPoint& point) {
        return QGuiApplication::primaryScreen()
            ->grabWindow(0, point.x(), point.y(), 1, 1)
            .toImage()
            .pixelColor(0, 0);
    }
    // The page's window inside ours covers the whole screen and shows.
    bool pageShownOverTheScreen() const {
        const QList<test::XWindow> inside = test::childWindowsOf(m_window->winId());
        return inside.size() == 1 && inside.first().viewable &&
               inside.first().geometry == QRect(0, 0, m_window->width(), m_window->height());
    }

private slots:
    void initTestCase() {
        QVERIFY(test::listenOverTrustedTls(m_portal));
        AppSettings::instance().load({"test", "--meet-host", "localhost"}, QProcessEnvironment());
        Timing::install(&m_timing);
        PageProcess::setProgram(QStringLiteral(QEMI_CLIENT_BIN));
        QVERIFY(openWindow());
        m_meeting = m_shell.home->meeting();
        QVERIFY(test::waitForPageTransition(m_window, "rootNavigator"));
        QVERIFY(test::waitForFrame(m_window));
    }
    void cleanup() {
        if (Navigator::instance().currentRoute() == Routes::meetingView) {
            m_meeting->leaveMeeting();
        }
        QTRY_COMPARE(Navigator::instance().currentRoute(), QString(Routes::home));
        m_portal.clearFaults();
    }
    void cleanupTestCase() {
        m_shell.app.reset();
        Timing::install(nullptr);
        PageProcess::setProgram({});
    }

    void joinAndLeave() {
        const qint64 pid = join(portal("/meeting/j/84512345678?pwd=qemiClass"));
        QVERIFY(pid > 0);
        QVERIFY(test::commandLineOf(pid).contains("MeetingPageWindow.qml"));
        // The meeting link, with its password, never stands on the command line.
        QVERIFY(!test::commandLineOf(pid).contains("qemiClass"));
        // The address came over the page's input, with the display name.
        const auto requests = m_portal.requests("/meeting/j/84512345678");
        QVERIFY(!requests.isEmpty());
        QCOMPARE(requests.last().query.query(QUrl::FullyEncoded),
                 QString("pwd=qemiClass&uname%3DQEMI%20Student"));
        // The web engine runs below the page's process, not here.
        QVERIFY(!test::findInWindows("meetingWebView"));
        bool renderer = false;
        for (qint64 below : test::descendantsOf(pid)) {
            renderer = renderer || test::commandLineOf(below).contains("QtWebEngineProcess");
        }
        QVERIFY(renderer);
        QTRY_VERIFY_WITH_TIMEOUT(pageShownOverTheScreen(), 10000);
        // The screen's own indicator and controls give way to the page's window.
        QVERIFY(!test::findItems(m_window, "meetingOverlay").value(0)->isVisible());

        // The page scripts found the join controls and said so on the page's console: however
        // long the student stays, the browser is not offered.
        QTRY_VERIFY_WITH_TIMEOUT(m_console.contains(MeetingPageScripts::kJoinControlsShown), 20000);
        m_timing.advance(MeetingController::kJoinTimeoutMs * 2);
        QVERIFY(!m_meeting->cannotJoinHere());

        // The close button, drawn in the page's window, leaves the meeting.
        const QList<qint64> family = test::descendantsOf(pid) << pid;
        QVERIFY(test::clickOnScreen(controlOnScreen("closeMeetingButton")));
        QTRY_COMPARE_WITH_TIMEOUT(Navigator::instance().currentRoute(), QString(Routes::home),
                                  10000);
        QTRY_VERIFY_WITH_TIMEOUT(std::all_of(family.begin(), family.end(), test::processEnded),
                                 15000);
        QTRY_VERIFY(test::childWindowsOf(m_window->winId()).isEmpty());
    }

    // A meeting page that does not load: the failure comes back, the page's window offers the
    // system browser, and its buttons open the browser and close the offer.
    void offerOfTheBrowser() {
        const QString link = QString("https://127.0.0.1:%1/meeting/j/7").arg(test::closedPort());
        QVERIFY(join(link) > 0);
        QTRY_VERIFY_WITH_TIMEOUT(m_meeting->cannotJoinHere(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(pageShownOverTheScreen(), 10000);

        test::BrowserStandIn browser;
        QDesktopServices::setUrlHandler("https", &browser, "open");
        auto unset = qScopeGuard([] { QDesktopServices::unsetUrlHandler("https"); });
        // The page's window has drawn the offer: its dark button lies over the white error page.
        QQuickItem* button = test::findItems(m_window, "openInBrowserButton").value(0);
        QVERIFY(button);
        const QPoint buttonEdge = button->mapToGlobal(QPointF(4, button->height() / 2)).toPoint();
        QTRY_VERIFY_WITH_TIMEOUT(screenPixel(buttonEdge).lightness() < 100, 10000);
        QVERIFY(test::clickOnScreen(controlOnScreen("openInBrowserButton")));
        QTRY_COMPARE_WITH_TIMEOUT(browser.opened.size(), 1, 10000);
        QCOMPARE(browser.opened.first().toString(QUrl::FullyEncoded),
                 link + "?uname%3DQEMI%20Student");

        QVERIFY(test::clickOnScreen(controlOnScreen("dismissOpenInBrowser")));
        QTRY_VERIFY_WITH_TIMEOUT(!m_meeting->cannotJoinHere(), 10000);
    }
};

QEMI_WEB_TEST_MAIN(TestMeetingPageProcess)
#include "test_meeting_page_process.moc"
