/*
 * Drives the controller behind the meeting screen without a window, and checks the helpers that
 * build its address and scripts as plain text functions. Before each test function and data row,
 * init() starts the home controllers against the portal, signs in and clears the recorded
 * requests, so a test counts only its own. Tests that join first set a fault on /api/profile, then
 * press join and read the outcome from the controller, the navigator's route, the toasts and the
 * portal's request list. Those are shared through singletons and the one portal, which is why
 * cleanup() resets the app state after each run.
 */
#include "../auth/web_test_support.h"
#include "app/common/session/session.h"
#include "app/core/route_names.h"
#include "app/modules/meetings/controllers/meeting_controller.h"
#include "app/modules/meetings/controllers/meeting_link.h"
#include "app/modules/meetings/controllers/meeting_page_scripts.h"
#include "home_fixture.h"
#include "test_waits.h"

#include <QDesktopServices>
#include <QJSEngine>
#include <QScopeGuard>
#include <QSignalSpy>

using namespace qemi;
using qemi::test::toastTitles;

// Lets a Fault travel through a QVariant, which addColumn and QFETCH in failures() need. The macro
// has to stand outside any namespace.
Q_DECLARE_METATYPE(Fault)

namespace {

// Shown when the profile arrives but holds no link that may be opened. The other text is for a
// profile that could not be fetched or read.
const QString kNoMeeting = "No meetings are available at the moment. Please check back later.";
const QString kFailed = "Something went wrong, Please try again later.";

} // namespace

// Joining a meeting against the local portal (the profile fetched afresh, the link checked),
// and the texts the meeting screen is built from: the address with the display name and the
// page scripts.
class TestMeetingController : public QObject {
    Q_OBJECT

    LocalPortal m_portal;
    HomeController* m_home = nullptr;
    MeetingController* m_meeting = nullptr;

    // Presses "Join Meeting" and waits for the outcome.
    bool join() {
        // The spy has to exist before the call, or a signal sent early would be missed.
        QSignalSpy finished(m_meeting, &MeetingController::joinFinished);
        m_meeting->joinMeeting();
        // False also stands for a join that never started or gave no signal within 10 seconds, so
        // tests that expect false check the toast as well.
        if (!m_meeting->isJoiningMeeting() || !finished.wait(10000)) {
            return false;
        }
        return finished.first().first().toBool();
    }

private slots:
    void initTestCase() { QVERIFY(m_portal.listen()); }
    void init() {
        m_home = test::startHome(m_portal);
        QVERIFY(test::signIn(m_portal));
        m_meeting = m_home->meeting();
        QVERIFY(m_meeting);
        // The sign-in may have left requests behind, and later checks expect exactly one for the
        // profile.
        m_portal.clearRequests();
    }
    void cleanup() { test::resetAppState(); }
    void cleanupTestCase() { test::resetAppState(); }

    void linkFromTheProfile_data() {
        QTest::addColumn<QJsonValue>("link");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << QJsonValue("https://zoom.example/j/845?pwd=x") << true;
        QTest::newRow("http refused") << QJsonValue("http://zoom.example/j/845") << false;
        QTest::newRow("empty") << QJsonValue("") << false;
        QTest::newRow("one character") << QJsonValue("h") << false;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << false;
        // The right scheme alone is not enough: the link must name a host too.
        QTest::newRow("no host") << QJsonValue("https://") << false;
        QTest::newRow("another scheme") << QJsonValue("javascript:alert(1)//https://") << false;
    }
    void linkFromTheProfile() {
        QFETCH(QJsonValue, link);
        QFETCH(bool, opens);
        m_portal.setFault("/api/profile", Fault::withValue("data.data.zoom_link", link));
        QCOMPARE(join(), opens);
        QVERIFY(!m_meeting->isJoiningMeeting());
        QCOMPARE(m_portal.requests("/api/profile").size(), 1); // fetched afresh
        QCOMPARE(Navigator::instance().currentRoute() == Routes::meetingView, opens);
        QCOMPARE(toastTitles(), opens ? QStringList() : QStringList{kNoMeeting});
        if (opens) {
            QCOMPARE(m_meeting->meetingLink(), link.toString());
        }
    }

    void failures_data() {
        QTest::addColumn<Fault>("fault");
        QTest::newRow("refused") << Fault::httpStatus(500);
        QTest::newRow("not JSON") << Fault::malformedBody();
        QTest::newRow("no data block") << Fault::withValue("data", QJsonValue::Null);
        QTest::newRow("a required key missing") << Fault::withoutKey("data.data.verify");
        QTest::newRow("connection dropped") << Fault::dropConnection();
    }
    void failures() {
        QFETCH(Fault, fault);
        m_portal.setFault("/api/profile", fault);
        // Taken before the join, because the last check compares it with what the session holds
        // afterwards.
        const UserProfilePtr before = Session::instance().profile();
        QVERIFY(!join());
        QVERIFY(!m_meeting->isJoiningMeeting());
        QCOMPARE(toastTitles(), QStringList{kFailed});
        QVERIFY(Navigator::instance().currentRoute() != Routes::meetingView);
        // A broken answer does not replace the profile the home screen shows.
        QCOMPARE(Session::instance().profile(), before);
    }

    // The button turns into the indicator while the profile is fetched; a second press meanwhile
    // sends nothing.
    void oneRequestAtATime() {
        // Holds the answer back for 300 ms, so the second press falls while the first request is
        // still under way.
        m_portal.setFault("/api/profile", Fault::delay(300));
        QSignalSpy joining(m_meeting, &MeetingController::isJoiningMeetingChanged);
        QSignalSpy finished(m_meeting, &MeetingController::joinFinished);
        m_meeting->joinMeeting();
        m_meeting->joinMeeting();
        QVERIFY(m_meeting->isJoiningMeeting());
        QTRY_COMPARE(finished.size(), 1);
        // One change to joining and one back. A second press that started over would add more.
        QCOMPARE(joining.size(), 2);
        // Counting must wait until the network is quiet, or a second request still on its way
        // would be overlooked.
        QVERIFY(test::waitForNetworkIdle());
        QCOMPARE(m_portal.requests("/api/profile").size(), 1);
    }

    void addressWithTheDisplayName_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::newRow("no query: ?") << "https://zoom.example/j/845"
                                     << "QEMI Student"
                                     << "https://zoom.example/j/845?uname%3DQEMI%20Student";
        QTest::newRow("a query: &") << "https://zoom.example/j/845?pwd=abc"
                                    << "QEMI Student"
                                    << "https://zoom.example/j/845?pwd=abc&uname%3DQEMI%20Student";
        // Each character that has a meaning in an address is encoded: "A&B=C?#" becomes
        // A%26B%3DC%3F%23, so the name can neither add a parameter nor start a fragment.
        QTest::newRow("reserved characters") << "https://zoom.example/j/1"
                                             << "A&B=C?#"
                                             << "https://zoom.example/j/1?uname%3DA%26B%3DC%3F%23";
        // The name goes in ahead of "#success", since whatever follows the "#" is not sent to the
        // server.
        QTest::newRow("before a fragment") << "https://zoom.example/j/1#success"
                                           << "Q"
                                           << "https://zoom.example/j/1?uname%3DQ#success";
    }
    void addressWithTheDisplayName() {
        QFETCH(QString, link);
        QFETCH(QString, name);
        QFETCH(QString, address);
        QCOMPARE(MeetingLink::withDisplayName(link, name), address);
    }

    void googleMeetByHost_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("meet");
        QTest::newRow("the host") << "https://meet.google.com/abc-defg-hij" << true;
        QTest::newRow("the host in capitals") << "https://MEET.google.com/abc" << true;
        QTest::newRow("in the query only")
            << "https://zoom.example/j/1?next=https://meet.google.com/abc" << false;
        // Begins with the wanted host but goes on, so the whole host has to match and not just its
        // start.
        QTest::newRow("a longer host") << "https://meet.google.com.evil.example/abc" << false;
        QTest::newRow("in the path") << "https://zoom.example/meet.google.com" << false;
    }
    void googleMeetByHost() {
        QFETCH(QString, link);
        QFETCH(bool, meet);
        QCOMPARE(MeetingLink::isGoogleMeet(link, "meet.google.com"), meet);
    }

    // Whatever the student's name holds, the script's literal reads back as that very text.
    void nameAsAScriptLiteral_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("apostrophe") << "Ayesha O'Brien";
        QTest::newRow("quotes and backslash") << "Zoë \"Z\" Khan \\ - 12'; alert(1); //";
        QTest::newRow("line breaks and script end") << "a\nb\r\u2028c</script><b>";
        QTest::newRow("non-ASCII") << "عائشہ خان – 東京";
        QTest::newRow("empty") << "";
    }
    void nameAsAScriptLiteral() {
        QFETCH(QString, text);
        const QString literal = MeetingPageScripts::jsStringLiteral(text);
        // Printable ASCII only, so no character can end the script or the literal.
        for (const QChar c : literal) {
            QVERIFY2(c.unicode() >= 0x20 && c.unicode() < 0x7F, qPrintable(literal));
        }
        QJSEngine engine;
        // Inside the parentheses only one expression may stand. If the apostrophe in "12';
        // alert(1); //" ended the literal, the semicolon after it would be a syntax error and
        // isError() would report it.
        const QJSValue value = engine.evaluate("(" + literal + ")");
        QVERIFY(!value.isError());
        QCOMPARE(value.toString(), text);
    }

    void participantName_data() {
        QTest::addColumn<QString>("rollNo");
        QTest::addColumn<QString>("shown");
        QTest::newRow("roll number") << "QEMI-12-044"
                                     << "Ayesha Khan - QEMI-12-044";
        // Without a roll number the " - " goes as well.
        QTest::newRow("none: the name alone") << ""
                                              << "Ayesha Khan";
    }
    void participantName() {
        QFETCH(QString, rollNo);
        QFETCH(QString, shown);
        QCOMPARE(MeetingPageScripts::participantName("Ayesha Khan", rollNo), shown);
    }

    void scriptsByService() {
        QStringList names;
        for (const auto& s : MeetingPageScripts::forLink(true, "x", "meet.example")) {
            names << s.name;
        }
        QCOMPARE(names, QStringList{"meeting-details-remover"});
        names.clear();
        for (const auto& s : MeetingPageScripts::forLink(false, "x", "meet.example")) {
            names << s.name;
        }
        // The extra parentheses keep the macro from taking the commas in the list as its own. The
        // order of the scripts is compared too.
        QCOMPARE(names, (QStringList{"name-filler", "join-clicker", "web-client"}));
    }

    // The next student finds no link, no indicator and nothing waiting of the last one's.
    // The meeting screen's controls, pressed in a page's own process, come back by name.
    void actionsOfThePage() {
        test::BrowserStandIn browser;
        QDesktopServices::setUrlHandler("https", &browser, "open");
        auto unset = qScopeGuard([] { QDesktopServices::unsetUrlHandler("https"); });
        m_portal.setFault("/api/profile", Fault::withValue("data.data.zoom_link",
                                                           QJsonValue("https://127.0.0.1:9/j/5")));
        QVERIFY(join());
        m_meeting->setUpPage();
        // The failure is handed in directly, so this test does not depend on a real page load.
        m_meeting->pageLoadFailed(-102, "net::ERR_CONNECTION_REFUSED");
        QVERIFY(m_meeting->cannotJoinHere());
        // Neither a name that is merely similar nor an empty one does anything: no browser opens
        // and the offer stays.
        m_meeting->pageAction("open in browser");
        m_meeting->pageAction("");
        QVERIFY(browser.opened.isEmpty());
        QVERIFY(m_meeting->cannotJoinHere());
        m_meeting->pageAction("openInBrowser");
        QCOMPARE(browser.opened.size(), 1);
        // Closing the offer does not leave the meeting; only "leave" changes the route.
        m_meeting->pageAction("dismissOffer");
        QVERIFY(!m_meeting->cannotJoinHere());
        QCOMPARE(Navigator::instance().currentRoute(), QString(Routes::meetingView));
        m_meeting->pageAction("leave");
        QTRY_VERIFY(Navigator::instance().currentRoute() != Routes::meetingView);
    }

    void sessionEndClears() {
        m_portal.setFault("/api/profile",
                          Fault::withValue("data.data.zoom_link", "https://zoom.example/j/1"));
        QVERIFY(join());
        // The first join left a link to be cleared. This delay keeps the second one unanswered
        // when the session ends.
        m_portal.setFault("/api/profile", Fault::delay(300));
        Navigator::instance().back();
        m_meeting->joinMeeting();
        Session::instance().end();
        QVERIFY(!m_meeting->isJoiningMeeting());
        QVERIFY(m_meeting->meetingLink().isEmpty());
        // Lets the delayed request run out first, as a late answer could otherwise raise a toast
        // after the check.
        QVERIFY(test::waitForNetworkIdle());
        QCOMPARE(toastTitles(), QStringList());
    }
};

QEMI_TEST_MAIN(TestMeetingController)
#include "test_meeting_controller.moc"
