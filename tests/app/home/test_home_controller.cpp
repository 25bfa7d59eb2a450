/*
 * Exercises the home controller without a window, reading its state, its list models, the
 * navigator's stacks and the requests the portal recorded. init() starts the controller anew for
 * each test and data row. A test first sets the portal's fault, if it needs one, and then signs
 * in, because the sign-in itself sends the profile request. Event logs and signal spies are
 * created after the sign-in where only later events count. Events travel through the event loop,
 * so tests wait or process events before they compare.
 */
#include "app/common/session/session.h"
#include "app/core/manual_timing.h"
#include "app/modules/auth/controllers/auth_controller.h"
#include "app/modules/home/controllers/static/sidebar_menu.h"
#include "app/modules/home/home_routes.h"
#include "home_fixture.h"
#include "model_rows.h"
#include "test_waits.h"

#include <QSignalSpy>

using namespace qemi;
using qemi::test::EventLog;
using Kinds = QList<AppEvent::Kind>;

// The home controller against the local portal: the profile load, menu clicks, the mobile
// filter and the end of a session.
class TestHomeController : public QObject {
    Q_OBJECT

    LocalPortal m_portal;
    // Replaced by init() before each test, so no test may rely on the state another one left in
    // it.
    HomeController* m_home = nullptr;

    // The first wait proves the load has begun; waiting for the loading flag alone could succeed
    // before the event is handled. The count is exactly one, so this works once per test unless
    // the recorded requests are cleared, and a test that signs in again fires the event itself.
    void signIn() {
        mainAppEventBus().fire(AppEvent::LoginSuccess);
        QTRY_VERIFY(m_portal.requests("/api/profile").size() == 1);
        QTRY_VERIFY(!m_home->isProfileLoading());
    }
    // The entry as the sidebar's row gives it.
    QVariantMap sidebarItem(int id) const { return m_home->sidebarEntries()->get(id); }
    // The entries as the sidebar shows them (its rows follow the menu).
    QList<int> selectedIds() const {
        // Returns a list in row order rather than a single id, so two marked entries, or none,
        // fail a comparison with one expected id.
        QList<int> ids;
        for (const QVariant& v : test::modelRows(m_home->sidebarEntries())) {
            if (v.toMap().value("isSelected").toBool()) {
                ids << v.toMap().value("entryId").toInt();
            }
        }
        return ids;
    }
    // A click as the sidebar makes it: the entry's item from its row.
    void click(int id) { m_home->updateSidebarMenu(id, m_home->sidebarEntries()->get(id)); }
    // Reads the model's rows, not the menu list, so a filter that failed to reach the view's model
    // would show here.
    QStringList mobileTitles() const {
        QStringList titles;
        for (const QVariant& v : test::modelRows(m_home->mobileEntries())) {
            titles << v.toMap().value("title").toString();
        }
        return titles;
    }

private slots:
    // The portal listens once for the whole class, and has to do so before init() first hands it
    // to the controller.
    void initTestCase() { QVERIFY(m_portal.listen()); }
    // Qt Test calls this before every test function and again for each row of a data-driven one.
    void init() { m_home = qemi::test::startHome(m_portal); }
    void cleanupTestCase() { qemi::test::resetAppState(); }

    void loginSuccessLoadsTheProfile() {
        QCOMPARE(m_home->appTileHeadline(), QString("Welcome"));
        // Before the profile is there the avatar counts as loading; the last check of this test
        // sees that end.
        QVERIFY(m_home->showAvatarLoading());
        signIn();
        QCOMPARE(Navigator::instance().currentRoute(0), QString("/home"));
        // The session and the storage have to hold the same token after a sign-in.
        QCOMPARE(Session::instance().token(), Storage::getValue().value());
        QVERIFY(m_home->hasProfile());
        QCOMPARE(m_home->userName(), QString("Ayesha Khan"));
        QCOMPARE(m_home->appTileHeadline(), QString("Welcome Ayesha Khan!"));
        // The portal's dynamic options rename entry 6 and give it a heading. When the load stops
        // before that step, the entry keeps its own title, "Discover", as
        // failedLoadKeepsEarlierSteps() checks.
        QCOMPARE(sidebarItem(6).value("title").toString(), QString("Career Guide"));
        QCOMPARE(sidebarItem(6).value("heading").toString(), QString("Discover"));
        QCOMPARE(m_home->profile()->nameController(), QString("Ayesha Khan"));
        QCOMPARE(m_home->profile()->fatherNameController(), QString("Imran Khan"));
        QCOMPARE(m_home->profile()->rollNoController(), QString("QEMI-24-017"));
        QCOMPARE(m_home->profile()->verificationController(), QString("Verified"));
        QVERIFY(!m_home->profile()->batchController().isEmpty());
        QVERIFY(m_home->playback()->welcomeMessage().contains("Welcome back"));
        QCOMPARE(m_home->dynamicOptionsHeading(), QString("Plan Your Next Step"));
        QVERIFY(!m_home->showAvatarLoading());
    }

    // A spoiled answer stops the load at its step; what the earlier steps set stays.
    void failedLoadKeepsEarlierSteps_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QString>("headline");

        const QJsonValue null(QJsonValue::Null);
        // The name and headline are set before the options are read, so they survive a null there,
        // while the renamed entry, the form and the welcome message come later and stay unset.
        QTest::newRow("dynamic options null") << "data.dynamic_options" << null << "Ayesha Khan"
                                              << "Welcome Ayesha Khan!";
        QTest::newRow("data null") << "data" << null << ""
                                   << "Welcome";
        // The null sits beside the name in the same object, yet the name stays empty too: that
        // object has to be read completely before anything is taken from it.
        QTest::newRow("verify null") << "data.data.verify" << null << ""
                                     << "Welcome";
    }
    void failedLoadKeepsEarlierSteps() {
        QFETCH(QString, path);
        QFETCH(QJsonValue, value);
        QFETCH(QString, userName);
        QFETCH(QString, headline);
        // The fault has to be in place before signIn(), which sends the request it spoils.
        m_portal.setFault("/api/profile", Fault::withValue(path, value));
        signIn();
        QCOMPARE(m_home->userName(), userName);
        QCOMPARE(m_home->appTileHeadline(), headline);
        // Holds for all three rows, as none of them gets past the dynamic options.
        QCOMPARE(sidebarItem(6).value("title").toString(), QString("Discover"));
        QCOMPARE(m_home->profile()->nameController(), QString()); // the form was never filled
        QCOMPARE(m_home->playback()->welcomeMessage(), QString());
    }

    // The Discover page shows only an address over https, or plain http to a loopback host.
    void discoverAddress_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("shown");
        QTest::newRow("https") << "https://guide.example/next"
                               << "https://guide.example/next";
        QTest::newRow("loopback http") << "http://127.0.0.1:8080/guide"
                                       << "http://127.0.0.1:8080/guide";
        // The same scheme as the row above, but the host is not loopback, so the address becomes
        // an empty string.
        QTest::newRow("plain http elsewhere") << "http://guide.example/next"
                                              << "";
        QTest::newRow("a local file") << "file:///etc/passwd"
                                      << "";
        QTest::newRow("script") << "javascript:alert(1)"
                                << "";
        QTest::newRow("a qemi link") << "qemi://token/abc/"
                                     << "";
        // The right scheme is not enough: an address without a host is refused as well.
        QTest::newRow("no host") << "https:///next"
                                 << "";
    }
    void discoverAddress() {
        QFETCH(QString, url);
        QFETCH(QString, shown);
        m_portal.setFault("/api/profile", Fault::withValue("data.dynamic_options.url", url));
        signIn();
        // A refused address does not stop the load: the profile is there in every row, and only
        // the address is left empty.
        QVERIFY(m_home->hasProfile());
        QCOMPARE(m_home->dynamicOptionsUrl(), shown);
    }

    // Differs from a spoiled answer: with status 500 there is no profile to read, so even the
    // first step leaves no trace and the headline keeps its start value.
    void failedRequestChangesNothing() {
        m_portal.setFault("/api/profile", Fault::httpStatus(500));
        signIn();
        QVERIFY(!m_home->hasProfile());
        QCOMPARE(m_home->appTileHeadline(), QString("Welcome"));
    }

    // The batch column may hold "*", which tells the test to skip the batch check because the row
    // is about verification only.
    void profileForm_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("batch");
        QTest::addColumn<QString>("verification");

        const QJsonObject a{{"id", 1},          {"title", "A"},      {"protection", "none"},
                            {"allowed_ips", 0}, {"created_at", "x"}, {"updated_at", "x"}};
        // A QJsonObject copy is independent once changed, so giving b its own id and title leaves
        // a as it was. The two titles are then joined in array order to "A, B".
        QJsonObject b = a;
        b["id"] = 2;
        b["title"] = "B";
        QTest::newRow("two batches") << "data.data.batch" << QJsonValue(QJsonArray{a, b}) << "A, B"
                                     << "Verified";
        // An empty array is a valid answer, not a failure: the load goes on and the verification
        // is still filled in.
        QTest::newRow("no batch") << "data.data.batch" << QJsonValue(QJsonArray{}) << ""
                                  << "Verified";
        // A verify value of 0 is read as "UnVerified", whereas null in the same place stops the
        // load, as failedLoadKeepsEarlierSteps() shows.
        QTest::newRow("not verified") << "data.data.verify" << QJsonValue(0) << "*"
                                      << "UnVerified";
    }
    void profileForm() {
        QFETCH(QString, path);
        QFETCH(QJsonValue, value);
        QFETCH(QString, batch);
        QFETCH(QString, verification);
        m_portal.setFault("/api/profile", Fault::withValue(path, value));
        signIn();
        if (batch != "*") {
            QCOMPARE(m_home->profile()->batchController(), batch);
        }
        QCOMPARE(m_home->profile()->verificationController(), verification);
    }

    // Menu clicks: the events in order, the route pushed, one selection, the headline.
    void menuClick_data() {
        // Every click first stops both fetches, whichever page was open. A quiz or assignment
        // click then starts its own fetch, and CloseDrawer comes last where it is sent at all. The
        // order matters: a stop sent after the start would end the fetch just begun.
        QTest::addColumn<int>("id");
        QTest::addColumn<Kinds>("events");
        QTest::addColumn<QStringList>("stack");
        QTest::addColumn<QString>("headline");

        using K = AppEvent::Kind;
        QTest::newRow("quiz") << 3
                              << Kinds{K::StopFetchingQuiz, K::StopFetchingAssignment,
                                       K::StartFetchingQuiz, K::CloseDrawer}
                              << QStringList{"/homeSubView", "/quizSubView"} << "Quiz";
        QTest::newRow("assignment")
            << 4
            << Kinds{K::StopFetchingQuiz, K::StopFetchingAssignment, K::StartFetchingAssignment,
                     K::CloseDrawer}
            << QStringList{"/homeSubView", "/assignmentSubView"} << "Assignment";
        QTest::newRow("files") << 5
                               << Kinds{K::StopFetchingQuiz, K::StopFetchingAssignment,
                                        K::CloseDrawer}
                               << QStringList{"/homeSubView", "/filesSubView"} << "Files";
        // Clicking the open entry pushes nothing, so the stack stays at one page. The headline
        // from a click has two blanks after "Welcome", while the one set by the profile load has
        // one.
        QTest::newRow("home, already open")
            << 0 << Kinds{K::StopFetchingQuiz, K::StopFetchingAssignment, K::CloseDrawer}
            << QStringList{"/homeSubView"} << "Welcome  Ayesha Khan!";
        // Opening the Videos entry shows its tree in place: a drawer stays open on it.
        QTest::newRow("videos") << 2 << Kinds{K::StopFetchingQuiz, K::StopFetchingAssignment}
                                << QStringList{"/homeSubView", "/videosSubView"} << "Videos";
        QTest::newRow("certificate")
            << 8 << Kinds{K::StopFetchingQuiz, K::StopFetchingAssignment, K::CloseDrawer}
            << QStringList{"/homeSubView", "/certificateView"} << "Certificate";
    }
    void menuClick() {
        QFETCH(int, id);
        QFETCH(Kinds, events);
        QFETCH(QStringList, stack);
        QFETCH(QString, headline);
        signIn();
        // Created after the sign-in, so the log and both spies miss the login event and the
        // renaming of entry 6, which would otherwise spoil the exact comparisons below.
        EventLog log;
        QSignalSpy redrawn(m_home->sidebarEntries(), &QAbstractItemModel::dataChanged);
        QSignalSpy rebuilt(m_home->sidebarEntries(), &QAbstractItemModel::modelReset);
        click(id);
        // Compares the whole list, so a missing, extra or misplaced event fails. The retry is
        // needed because the events arrive through the event loop.
        QTRY_COMPARE(log.kinds, events);
        QCOMPARE(Navigator::instance().stackNames(HomeRoutes::navigatorId), stack);
        QCOMPARE(selectedIds(), QList<int>{id});
        QCOMPARE(m_home->appTileHeadline(), headline);
        // Only the entries whose mark changed are redrawn: the one left and the one opened.
        QSet<int> rows;
        // The first argument of dataChanged is the top left index, so its row is the first row of
        // the change.
        for (const QList<QVariant>& change : redrawn) {
            rows << change.at(0).value<QModelIndex>().row();
        }
        // Rows are compared with ids, which works because each entry stands at the row of its id.
        // For Quiz the set is home's row and row 3; for home itself it is empty, as no mark
        // changes.
        const QSet<int> marked =
            id == SidebarMenu::home ? QSet<int>() : QSet<int>({SidebarMenu::home, id});
        QCOMPARE(rows, marked);
        // A reset would make a view drop and rebuild all its rows, so the selection has to travel
        // as data changes alone.
        QCOMPARE(rebuilt.size(), 0);
    }

    void logoutEntryOnlyAsks() {
        signIn();
        // Opens Files first, so that a selection, headline or page changed by the logout entry
        // would differ from the start state and be noticed.
        click(5);
        // Delivers the events of the Files click now; left pending, they would land in the log
        // created next.
        QCoreApplication::processEvents();
        EventLog log;
        QSignalSpy dialog(m_home, &HomeController::logoutDialogRequested);
        const QString headline = m_home->appTileHeadline();
        click(SidebarMenu::logout);
        // Checked without waiting, so the request for the dialog has to be emitted within the
        // click itself.
        QCOMPARE(dialog.size(), 1);
        // Gives any event the click might have queued the chance to arrive before the log is
        // checked for being empty.
        QCoreApplication::processEvents();
        QVERIFY(log.kinds.isEmpty());
        QCOMPARE(selectedIds(), QList<int>{5});
        QCOMPARE(m_home->appTileHeadline(), headline);
        QCOMPARE(Navigator::instance().stackNames(1),
                 (QStringList{"/homeSubView", "/filesSubView"}));
        // The token is still stored: asking for the dialog must not end the session.
        QVERIFY(Storage::getValue().has_value());
    }

    void setHomeWhileQuizIsOpen() {
        signIn();
        click(SidebarMenu::quiz);
        QCoreApplication::processEvents();
        EventLog log;
        mainAppEventBus().fire(AppEvent::SetHome);
        // CloseDrawer is the last event of the sequence, so once it is logged the list is complete
        // and can be compared without another wait.
        QTRY_VERIFY(log.kinds.contains(AppEvent::CloseDrawer));
        // The log also holds the SetHome event fired above; mid(1) drops it and leaves the three
        // events a click on home sends.
        QCOMPARE(log.kinds.mid(1),
                 (Kinds{AppEvent::StopFetchingQuiz, AppEvent::StopFetchingAssignment,
                        AppEvent::CloseDrawer}));
        QCOMPARE(Navigator::instance().currentRoute(1), QString("/homeSubView"));
        QCOMPARE(selectedIds(), QList<int>{0});
        QCOMPARE(m_home->appTileHeadline(), QString("Welcome  Ayesha Khan!"));
    }

    void filterMenuItems_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("titles");
        // Letter case is ignored, so "NOTES" finds "Course Notes".
        QTest::newRow("capitals") << "NOTES" << QStringList{"Course Notes"};
        // The query is not trimmed: no title contains "notes" followed by a blank, so the result
        // is empty.
        QTest::newRow("trailing blank") << "notes " << QStringList{};
        QTest::newRow("quiz") << "quiz" << QStringList{"Quiz"};
        // A match may stand anywhere in the title, as in "About", and the matches keep the menu's
        // order.
        QTest::newRow("u") << "u"
                           << QStringList{"Quiz", "Course Notes", "Buy Books", "About",
                                          "Contact Us"};
        QTest::newRow("disc") << "disc" << QStringList{"Discover"};
    }
    void filterMenuItems() {
        QFETCH(QString, query);
        QFETCH(QStringList, titles);
        signIn(); // the renamed Discover row does not change the tiles
        m_home->filterMenuItems(query);
        QCOMPARE(mobileTitles(), titles);
        // An empty query brings back all 12 tiles, so the filter has to work from the full menu
        // and not from its last result.
        m_home->filterMenuItems("");
        QCOMPARE(m_home->mobileMenu(), SidebarMenu::mobileMenuItems());
        QCOMPARE(m_home->mobileMenu().size(), 12);
    }

    void logOutEndsTheSession() {
        ManualTiming timing;
        // Installed before the sign-in, so that delays and polls started from here on follow the
        // manual clock.
        Timing::install(&timing);
        signIn();
        click(SidebarMenu::quiz);
        QCoreApplication::processEvents();
        // Kept to compare the pointers afterwards: the same address shows the instance survived
        // the logout.
        auto* auth = Registry::instance().find<AuthController>();
        EventLog log;
        QSignalSpy ended(&Session::instance(), &Session::ended);
        m_home->logOut();
        // Checked right after the call, so the session has to end within logOut() itself; only the
        // return to the sign-in page waits for the clock.
        QCOMPARE(ended.size(), 1);
        QVERIFY(!Storage::getValue().has_value());
        QVERIFY(!m_home->hasProfile());
        QCOMPARE(m_home->userName(), QString());
        QCOMPARE(Session::instance().token(), QString());
        QCOMPARE(m_home->appTileHeadline(), QString("Welcome"));
        QCOMPARE(m_home->profile()->nameController(), QString());
        // The whole menu is back at its start value, which undoes both the Quiz selection and the
        // new title of entry 6.
        QCOMPARE(m_home->sidebarMenu(), SidebarMenu::sidebarMenuItems());
        QCoreApplication::processEvents();
        // No event is needed: every feature hears the session's end itself.
        QCOMPARE(log.kinds, Kinds{});
        // The start-up bindings ran again and kept the permanent instances.
        QCOMPARE(Registry::instance().find<HomeController>(), m_home);
        QCOMPARE(Registry::instance().find<AuthController>(), auth);

        // The route changes at exactly 100 on the manual clock: after 99 the home page is still
        // there, and one more step brings the sign-in page.
        timing.advance(99);
        QCOMPARE(Navigator::instance().stackNames(0), QStringList{"/home"});
        timing.advance(1);
        QCOMPARE(Navigator::instance().stackNames(0), QStringList{"/loginView"});
        // The quiz list's poll stopped with the session.
        m_portal.clearRequests();
        timing.advance(3 * 5000);
        // A poll that was still running would have sent its request during the advance; waiting
        // for the network lets it reach the portal before the list is checked.
        QVERIFY(test::waitForNetworkIdle());
        QVERIFY(m_portal.requests("/api/quiz").isEmpty());
        // The installed clock is a local of this test, so it is taken out before it goes out of
        // scope.
        Timing::install(nullptr);
    }

    // The return to sign-in ends the session too; an answer that arrives afterwards is dropped.
    void sessionEndDropsLateProfile() {
        // Holding the answer keeps the load open. signIn() cannot be used here, as it waits for
        // the load to finish.
        m_portal.setFault("/api/profile", Fault::held());
        mainAppEventBus().fire(AppEvent::LoginSuccess);
        // The request has to have reached the portal before the session ends, otherwise there
        // would be no late answer to drop.
        QTRY_COMPARE(m_portal.heldCount("/api/profile"), 1);
        QVERIFY(m_home->isProfileLoading());
        Session::instance().end();
        // The loading flag falls with the session, not with the answer, which is still held at
        // this point.
        QVERIFY(!m_home->isProfileLoading());
        m_portal.release("/api/profile");
        QVERIFY(test::waitForNetworkIdle()); // the late answer arrives
        QVERIFY(!m_home->hasProfile());
        QCOMPARE(m_home->userName(), QString());
    }

    void noRequestWithoutAToken() {
        // Takes away the stored token, the condition this test is about, and then calls the load
        // directly instead of signing in.
        Storage::clearStorage();
        m_home->getUserProfile();
        QVERIFY(!m_home->isProfileLoading());
        QVERIFY(test::networkIdle()); // nothing was sent
        QVERIFY(m_portal.requests("/api/profile").isEmpty());
    }

    void secondSignInLoadsAgain() {
        signIn();
        mainAppEventBus().fire(AppEvent::LoginSuccess);
        // Counts both sign-ins. The event is fired by hand because signIn() waits for a count of
        // exactly one.
        QTRY_COMPARE(m_portal.requests("/api/profile").size(), 2);
        QTRY_VERIFY(!m_home->isProfileLoading());
        // The catalogue loads again from empty: its categories are not appended twice.
        QTRY_COMPARE(m_portal.requests("/api/categories").size(), 2);
        QTRY_VERIFY(!m_home->catalogue()->isVideosLoading());
        // Four is the count after a single load; appending the second answer to the first would
        // give eight.
        QCOMPARE(test::modelRows(m_home->catalogue()->videoCategories()).size(), 4);
        QVERIFY(m_home->catalogue()->loadedCategoryIndices().isEmpty());
        // The second sign-in must not push another home page on top of the first.
        QCOMPARE(Navigator::instance().stackNames(0), QStringList{"/home"});
    }

    // The avatar: the picked file, the placeholder for a name shorter than 2, else the portal's.
    void avatar_data() {
        QTest::addColumn<QJsonValue>("image");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one character")
            << QJsonValue("x") << "qrc:/assets/images/profile_placeholder.jpg";
        QTest::newRow("null") << QJsonValue(QJsonValue::Null)
                              << "qrc:/assets/images/profile_placeholder.jpg";
        // Only the end of the address is given, since the part before it belongs to the portal and
        // is not fixed here.
        QTest::newRow("file") << QJsonValue("ab.png") << "/uploads/profileimage/ab.png";
    }
    void avatar() {
        QFETCH(QJsonValue, image);
        QFETCH(QString, expected);
        Fault fault = Fault::withValue("data.data.profile_image", image);
        // The same fault also changes the name, so one answer carries both values. "Ali" has three
        // letters, which is the short name the later check needs.
        fault.setValues.append({"data.data.name", QJsonValue("Ali")});
        m_portal.setFault("/api/profile", fault);
        signIn();
        QVERIFY(m_home->profile()->avatarSource().toString().endsWith(expected));
        // A short name is no reason for the loading indicator once the profile is there.
        QCOMPARE(m_home->userName(), QString("Ali"));
        QVERIFY(!m_home->showAvatarLoading());
        // Only the addresses are compared, so the picked file need not exist. It wins over the
        // placeholder as well as over the portal's picture.
        const QUrl picked = QUrl::fromLocalFile("/tmp/me.png");
        m_home->profile()->setPickedProfileImage(picked);
        QCOMPARE(m_home->profile()->avatarSource(), picked);
    }

    void announcementPadding_data() {
        QTest::addColumn<QString>("stripe");
        QTest::addColumn<QString>("markup");
        // The padding is 75 non-breaking blanks written as entities, put before the last closing
        // tag. In the nested row that is the one of the paragraph, not the earlier one of the bold
        // text. Without a closing tag, or with empty text, nothing is added.
        const QString pad = QString("&nbsp;").repeated(75);
        QTest::newRow("no closing tag") << "Exams on Monday"
                                        << "Exams on Monday";
        QTest::newRow("one paragraph") << "<p>Exams</p>"
                                       << "<p>Exams" + pad + "</p>";
        QTest::newRow("nested") << "<p><b>A</b> b</p>"
                                << "<p><b>A</b> b" + pad + "</p>";
        QTest::newRow("empty") << ""
                               << "";
    }
    void announcementPadding() {
        QFETCH(QString, stripe);
        QFETCH(QString, markup);
        m_portal.setFault("/api/profile", Fault::withValue("data.announcement_stripe", stripe));
        signIn();
        QCOMPARE(m_home->announcementMarkup(), markup);
    }

    void homeNavigatorRoutes_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("page");
        QTest::newRow("home") << "/homeSubView"
                              << "HomeSubView.qml";
        QTest::newRow("search") << "/mobileSearchView"
                                << "MobileSearchView.qml";
        QTest::newRow("about") << "/aboutSubView"
                               << "AboutUsSubView.qml";
        QTest::newRow("discover") << "/dynamicOptions"
                                  << "DynamicOptionsSubView.qml";
        QTest::newRow("profile") << "/profileSubView"
                                 << "ProfileSubView.qml";
        QTest::newRow("buy books") << "/buyBooksSubView"
                                   << "ProfileSubView.qml";
        // A name without a page of its own falls back to the profile page, so generate() gives a
        // usable page for an unknown route too.
        QTest::newRow("unknown") << "/nowhere"
                                 << "ProfileSubView.qml";
        QTest::newRow("quiz") << "/quizSubView"
                              << "QuizSubView.qml";
        QTest::newRow("quiz attempt") << "/attemptQuiz"
                                      << "AttemptQuizSubView.qml";
        QTest::newRow("files") << "/filesSubView"
                               << "FilesSubView.qml";
        QTest::newRow("course notes") << "/courseNotes"
                                      << "CoursesNotesSubView.qml";
        QTest::newRow("certificate") << "/certificateView"
                                     << "CertificateSubView.qml";
        QTest::newRow("feedback") << "/feedbackSubView"
                                  << "FeedbackSubView.qml";
        QTest::newRow("contact us") << "/contactusSubView"
                                    << "ContactUsSubView.qml";
    }
    void homeNavigatorRoutes() {
        QFETCH(QString, name);
        QFETCH(QString, page);
        // Needs no sign-in: the page follows from the name alone.
        const RouteDef def = HomeRoutes::generate(name);
        // The leading slash makes the whole file name count; without it, a longer name with the
        // same ending would pass as well.
        QVERIFY2(def.page.toString().endsWith("/" + page), qPrintable(def.page.toString()));
        QCOMPARE(def.transition, QString("fade"));
    }
};

QEMI_TEST_MAIN(TestHomeController)
#include "test_home_controller.moc"
