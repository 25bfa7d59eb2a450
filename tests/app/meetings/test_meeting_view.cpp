#include "../auth/web_test_support.h"
#include "app/common/session/session.h"
#include "app/core/manual_timing.h"
#include "app/core/route_names.h"
#include "app/modules/meetings/controllers/meeting_controller.h"
#include "home_window.h"
#include "test_waits.h"
#include "window_test.h"

#include <QDesktopServices>
#include <QJsonObject>
#include <QPointer>
#include <QProcessEnvironment>
#include <QQuickItem>
#include <QScopeGuard>

using namespace qemi;

// The meeting screen in the whole window, with real Qt WebEngine against the local portal's
// meeting pages over https: the address with the display name, the page scripts (name filled in,
// only the right "Join" pressed, Google Meet's page left to its one script), pop-ups refused,
// permission requests by origin, the watermark, leaving, and the offer of the system browser.
class TestMeetingView : public QObject, protected test::WindowTest {
    Q_OBJECT

    ManualTiming m_timing{QDateTime::currentMSecsSinceEpoch()};
    MeetingController* m_meeting = nullptr;

    QString portal(const QString& path, const QString& host = "127.0.0.1") const {
        return QString("https://%1:%2%3").arg(host).arg(m_portal.port()).arg(path);
    }
    QObject* view() const { return test::findInWindows("meetingWebView"); }
    QVariant page(const QString& script) const { return test::runScript(view(), script); }
    // The profile's next answer changes these keys of the student record.
    void profileWith(const QJsonObject& changes) {
        Fault fault;
        for (auto it = changes.begin(); it != changes.end(); ++it) {
            fault.setValues.append({"data.data." + it.key(), it.value()});
        }
        m_portal.setFault("/api/profile", fault);
    }
    // "Join Meeting" in the header, and the meeting screen with its page loaded.
    void join(const QString& link, const QString& pathPart) {
        profileWith({{"zoom_link", link}});
        m_meeting->joinMeeting();
        QTRY_COMPARE(Navigator::instance().currentRoute(), QString(Routes::meetingView));
        QTRY_VERIFY_WITH_TIMEOUT(view(), 20000);
        QVERIFY(test::waitForPage(view(), pathPart));
    }
    void leave() {
        QQuickItem* close = one("closeMeetingButton");
        QVERIFY(close);
        test::clickItem(close);
        QTRY_COMPARE(Navigator::instance().currentRoute(), QString(Routes::home));
        QTRY_VERIFY(!view());
        m_portal.clearFaults();
    }
    QString lastQuery(const QString& path) const {
        const auto requests = m_portal.requests(path);
        return requests.isEmpty() ? QString() : requests.last().query.query(QUrl::FullyEncoded);
    }

private slots:
    void initTestCase() {
        QVERIFY(test::listenOverTrustedTls(m_portal));
        // "localhost" stands for the Google Meet host here.
        AppSettings::instance().load({"test", "--meet-host", "localhost"}, QProcessEnvironment());
        Timing::install(&m_timing);
        QVERIFY(openWindow());
        m_meeting = m_shell.home->meeting();
        QVERIFY(test::waitForPageTransition(m_window, "rootNavigator"));
        QVERIFY(test::waitForFrame(m_window));
    }
    void cleanup() {
        if (view()) {
            leave();
        }
        m_portal.clearFaults();
        ToastModel::instance().clear();
    }
    void cleanupTestCase() {
        m_shell.app.reset();
        Timing::install(nullptr);
    }

    // The header's button opens the seeded meeting: the link keeps its query and gets "&" and
    // the display name with "=" as %3D; the name is filled in, only the right "Join" is
    // pressed, the participants panel goes and the web client's controls are used.
    void joinsTheMeeting() {
        QQuickItem* button = one("joinMeetingButton");
        QVERIFY(button);
        QTRY_VERIFY(test::transitionsSettled(m_window));
        test::clickItem(button);
        QTRY_COMPARE(Navigator::instance().currentRoute(), QString(Routes::meetingView));
        QTRY_VERIFY_WITH_TIMEOUT(view(), 20000);
        QVERIFY(test::waitForPage(view(), "/meeting/j/"));
        QCOMPARE(lastQuery("/meeting/j/84512345678"),
                 QString("pwd=qemiClass&uname%3DQEMI%20Student"));
        QCOMPARE(page("document.getElementById('display-name').textContent").toString(),
                 QString("QEMI Student"));

        const QString expected = QString(PortalSeed::studentName) + " - " +
                                 Session::instance().profileData()->data.rollNo;
        QTRY_COMPARE(page("document.getElementById('input-for-name').value").toString(), expected);
        QCOMPARE(page("document.getElementById('input-for-name').disabled").toBool(), true);
        QTRY_COMPARE(page("document.getElementById('join').dataset.clicks").toString(),
                     QString("1"));
        // Join was pressed with the name already in its field.
        QCOMPARE(page("document.getElementById('join').dataset.nameAtClick").toString(), expected);
        QCOMPARE(page("Array.from(document.querySelectorAll('[id^=decoy]'))"
                      ".filter(function (b) { return b.dataset.clicks }).length")
                     .toInt(),
                 0);
        QTRY_VERIFY(
            page("document.querySelector('div[feature-type=\"participants\"]') === null").toBool());
        QTRY_COMPARE(page("document.getElementById('launch-dialog').style.display").toString(),
                     QString("none"));
        QCOMPARE(page("document.getElementById('launch-dialog').dataset.clicks").toString(),
                 QString("1"));
        QTRY_COMPARE(page("location.hash").toString(), QString("#web-client"));
        // Join controls were found: no offer of the browser, however long the student stays.
        m_timing.advance(MeetingController::kJoinTimeoutMs * 2);
        QVERIFY(!one("openInBrowserBar"));

        // A page on another host that the meeting leads to gets nothing from the scripts: its
        // name field stays empty and its Join button is not pressed.
        QUrl elsewhere(view()->property("url").toUrl());
        const QString otherHost =
            elsewhere.host() == QLatin1String("localhost") ? "127.0.0.1" : "localhost";
        elsewhere.setHost(otherHost);
        view()->setProperty("url", elsewhere);
        QTRY_COMPARE_WITH_TIMEOUT(page("location.hostname + ' ' + document.readyState").toString(),
                                  otherHost + " complete", 20000);
        page("window.waited = false; setTimeout(function () { window.waited = true; }, 300); 1");
        QTRY_VERIFY(page("window.waited").toBool());
        QCOMPARE(page("document.getElementById('input-for-name').value").toString(), QString());
        QCOMPARE(page("document.getElementById('join').dataset.clicks === undefined").toBool(),
                 true);

        // The watermark lies over the page.
        const auto marks = test::findItems(m_window, "watermarkMark", true);
        QCOMPARE(marks.size(), 9);
        QQuickItem* web = qobject_cast<QQuickItem*>(view());
        QQuickItem* watermark = one("watermark");
        QVERIFY(watermark && web);
        QCOMPARE(watermark->mapRectToScene(watermark->boundingRect()),
                 web->mapRectToScene(web->boundingRect()));
        QVERIFY(watermark->parentItem()->z() >= web->parentItem()->z());
        m_shell.saveShot("meeting-1280");
        QVERIFY(test::resizeWindow(m_window, 500, 800));
        m_shell.saveShot("meeting-500");
        QVERIFY(test::resizeWindow(m_window, 1280, 800));
    }

    void separatorByQuery_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");
        QTest::newRow("no query: ?") << "/meeting/j/1"
                                     << "uname%3DQEMI%20Student";
        QTest::newRow("a query: &") << "/meeting/j/2?pwd=a%20b&x=1"
                                    << "pwd=a%20b&x=1&uname%3DQEMI%20Student";
    }
    void separatorByQuery() {
        QFETCH(QString, path);
        QFETCH(QString, query);
        join(portal(path), "/meeting/j/");
        QCOMPARE(lastQuery(path.section('?', 0, 0)), query);
    }

    // The student's name and roll number reach the name field unchanged, whatever they hold.
    void nameFilledUnchanged_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QJsonValue>("rollNo");
        QTest::addColumn<QString>("shown");
        const QString tricky = "Zoë O'Brien \"Jr\" \\ Çelik';alert(1)//";
        QTest::newRow("quotes, backslash, non-ASCII")
            << tricky << QJsonValue("QEMI-'12'") << tricky + " - QEMI-'12'";
        QTest::newRow("no roll number: the name alone")
            << tricky << QJsonValue(QJsonValue::Null) << tricky;
    }
    void nameFilledUnchanged() {
        QFETCH(QString, name);
        QFETCH(QJsonValue, rollNo);
        QFETCH(QString, shown);
        profileWith({{"name", name}, {"roll_no", rollNo}, {"zoom_link", portal("/meeting/j/3")}});
        m_meeting->joinMeeting();
        QTRY_VERIFY_WITH_TIMEOUT(view(), 20000);
        QVERIFY(test::waitForPage(view(), "/meeting/j/3"));
        QTRY_COMPARE(page("document.getElementById('input-for-name').value").toString(), shown);
        QTRY_COMPARE(page("document.getElementById('join').dataset.clicks").toString(),
                     QString("1"));
        QCOMPARE(page("document.getElementById('join').dataset.nameAtClick").toString(), shown);
    }

    // A page without the name field is joined as before; a meeting page in a frame of the
    // meeting's host gets its name filled in and its Join pressed too.
    void noNameFieldAndFrames() {
        join(portal("/meeting/n/10"), "/meeting/n/10");
        QTRY_COMPARE(page("document.getElementById('join').dataset.clicks").toString(),
                     QString("1"));
        QCOMPARE(page("document.getElementById('join').dataset.nameAtClick").toString(), QString());

        page("var f = document.createElement('iframe'); f.id = 'inner';"
             "f.src = '/meeting/j/11'; document.body.appendChild(f); true");
        const QString inner = "document.getElementById('inner').contentDocument";
        const QString expected = QString(PortalSeed::studentName) + " - " +
                                 Session::instance().profileData()->data.rollNo;
        QTRY_COMPARE_WITH_TIMEOUT(
            page("(" + inner + ".getElementById('join') || {dataset: {}}).dataset.clicks || ''")
                .toString(),
            QString("1"), 15000);
        QCOMPARE(page(inner + ".getElementById('input-for-name').value").toString(), expected);
        QCOMPARE(page(inner + ".getElementById('join').dataset.nameAtClick").toString(), expected);
        QCOMPARE(page("document.getElementById('join').dataset.clicks").toString(), QString("1"));
    }

    // A Google Meet link (its host is the setting) gets the meeting-details remover only, and
    // still the display name; a link that only mentions the host in its query is no Meet link.
    void googleMeet() {
        join(portal("/meet/abc-defg-hij", "localhost"), "/meet/abc-defg-hij");
        QCOMPARE(lastQuery("/meet/abc-defg-hij"), QString("uname%3DQEMI%20Student"));
        QTRY_VERIFY(
            page("document.querySelector('button[aria-label=\"Meeting details\"]') === null")
                .toBool());
        QCOMPARE(page("document.getElementById('input-for-name').value").toString(), QString());
        QCOMPARE(page("document.getElementById('input-for-name').disabled").toBool(), false);
        QCOMPARE(page("document.getElementById('state').textContent").toString(),
                 QString("waiting"));
        leave();

        join(portal("/meeting/j/4?next=https://localhost/meet/x"), "/meeting/j/4");
        QTRY_VERIFY(!page("document.getElementById('input-for-name').value").toString().isEmpty());
    }

    void popUpsRefused() {
        join(portal("/meeting/j/5"), "/meeting/j/5");
        QCOMPARE(page("window.open('" + portal("/org/about") + "') === null").toBool(), true);
        QCOMPARE(page("window.open('about:blank', '_blank') === null").toBool(), true);
        QVERIFY(!test::findInWindows("webPopupWindow"));
    }

    // The page the meeting screen shows may ask, named by its origin in the dialog, also once
    // the link has led to another host of the service (a regional one, say).
    void permissionsOfTheShownPage() {
        join(portal("/meeting/j/6"), "/meeting/j/6");
        QObject* dialog = test::findInWindows("webPermissionDialog");
        QVERIFY(dialog);
        for (const QString host : {"127.0.0.1", "localhost"}) {
            if (host == QLatin1String("localhost")) {
                page("location.href = '" + portal("/meeting/j/6", host) + "'; true");
                QVERIFY(test::waitForPage(view(), "localhost"));
            }
            page("window.answers = []; Notification.requestPermission()"
                 ".then(function (r) { answers.push(r) }); true");
            QTRY_VERIFY_WITH_TIMEOUT(dialog->property("opened").toBool(), 15000);
            QCOMPARE(test::findInWindows("webPermissionText")->property("text").toString(),
                     "QEMI has requested permission 'notifications'\nAsked by https://" + host);
            if (host == QLatin1String("127.0.0.1")) {
                m_shell.saveShot("meeting-permission-1280");
                QVERIFY(test::resizeWindow(m_window, 500, 800));
                m_shell.saveShot("meeting-permission-500");
                QVERIFY(test::resizeWindow(m_window, 1280, 800));
            }
            test::clickItem(qobject_cast<QQuickItem*>(test::findInWindows("denyPermission")));
            QTRY_COMPARE(page("answers.join(',')").toString(), QString("denied"));
            QTRY_VERIFY(!dialog->property("visible").toBool());
        }
    }

    // A page that never shows its join controls, or does not load at all: the screen offers the
    // system browser, with the same link and display name.
    void offersTheBrowser_data() {
        QTest::addColumn<bool>("loads");
        QTest::newRow("no join controls in time") << true;
        QTest::newRow("the page does not load") << false;
    }
    void offersTheBrowser() {
        QFETCH(bool, loads);
        const QString link =
            loads ? portal("/org/about")
                  : QString("https://127.0.0.1:%1/meeting/j/7").arg(test::closedPort());
        profileWith({{"zoom_link", link}});
        m_meeting->joinMeeting();
        QTRY_VERIFY_WITH_TIMEOUT(view(), 20000);
        if (loads) {
            QVERIFY(test::waitForPage(view(), "/org/about"));
            m_timing.advance(MeetingController::kJoinTimeoutMs - 1);
            QVERIFY(!one("openInBrowserBar"));
            m_timing.advance(1);
        }
        QTRY_VERIFY_WITH_TIMEOUT(one("openInBrowserButton"), 20000);
        if (loads) {
            m_shell.saveShot("meeting-open-in-browser-1280");
            QVERIFY(test::resizeWindow(m_window, 500, 800));
            m_shell.saveShot("meeting-open-in-browser-500");
            QVERIFY(test::resizeWindow(m_window, 1280, 800));
        }
        test::BrowserStandIn browser;
        QDesktopServices::setUrlHandler("https", &browser, "open");
        auto unset = qScopeGuard([] { QDesktopServices::unsetUrlHandler("https"); });
        test::clickItem(one("openInBrowserButton"));
        QTRY_COMPARE(browser.opened.size(), 1);
        QCOMPARE(browser.opened.first().toString(QUrl::FullyEncoded),
                 link + "?uname%3DQEMI%20Student");
    }

    // The offer of the system browser goes when the student closes it, and when the page shows
    // its join controls after all (a sign-in to the meeting service, a waiting room).
    void browserOfferWithdrawn_data() {
        QTest::addColumn<bool>("closedByStudent");
        QTest::newRow("closed by the student") << true;
        QTest::newRow("join controls shown later") << false;
    }
    void browserOfferWithdrawn() {
        QFETCH(bool, closedByStudent);
        join(portal("/org/about"), "/org/about");
        m_timing.advance(MeetingController::kJoinTimeoutMs);
        QTRY_VERIFY(one("openInBrowserBar"));
        if (closedByStudent) {
            test::clickItem(one("dismissOpenInBrowser"));
        } else {
            view()->setProperty("url", portal("/meeting/j/12"));
        }
        QTRY_VERIFY(!one("openInBrowserBar"));
        QVERIFY(!m_meeting->cannotJoinHere());
    }

    // Leaving disposes of the web view, and with it the meeting.
    void leavingDisposesOfTheView() {
        join(portal("/meeting/j/8"), "/meeting/j/8");
        QPointer<QObject> web = view();
        leave();
        QTRY_VERIFY(web.isNull());
        QVERIFY(!m_meeting->cannotJoinHere());
    }
};

QEMI_WEB_TEST_MAIN(TestMeetingView)
#include "test_meeting_view.moc"
