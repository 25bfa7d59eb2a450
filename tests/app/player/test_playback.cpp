#include "app/common/session/session.h"
#include "app/core/manual_timing.h"
#include "playback_fixture.h"

#include <QSet>
#include <QSignalSpy>

using namespace qemi;
using namespace qemi::test;

// Real libmpv playing the local portal's media: the headers the portal received, toggling the
// lecture already loaded, a lecture that fails to open, the sampling tick on real positions and
// the end of the session.
class TestPlayback : public QObject {
    Q_OBJECT

    LocalPortal m_portal;
    HomeController* m_home = nullptr;

    // The tokens of the earlier tests' sessions: a player of an ended session may have sent a
    // request that the portal takes only after it was reset for the next test.
    QList<QByteArray> m_earlierTokens;

    // The media requests of this test's session.
    QList<RecordedRequest> mediaRequests(const QString& path) const {
        QList<RecordedRequest> mine;
        for (const RecordedRequest& r : m_portal.requests(path)) {
            if (!m_earlierTokens.contains(r.header("authorization"))) {
                mine.append(r);
            }
        }
        return mine;
    }
    void openLecture(const QVariantMap& video) {
        QSignalSpy opened(m_home->playback()->coursePlayer(), &VideoPlayer::opened);
        m_home->catalogue()->setCurrentVideo(video);
        QTRY_COMPARE_WITH_TIMEOUT(opened.size(), 1, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(m_home->playback()->coursePlayer()->playing(), 20000);
    }

private slots:
    void initTestCase() { QVERIFY(m_portal.listen()); }
    void init() {
        m_home = startHome(m_portal);
        QVERIFY(signIn(m_portal));
    }
    void cleanup() { m_earlierTokens.append("Bearer " + Session::instance().token().toUtf8()); }
    void cleanupTestCase() { resetAppState(); }

    void playersAreConfigured() {
        QCOMPARE(m_home->playback()->welcomePlayer()->configuration().title,
                 QString("Welcome To QEMI"));
        QCOMPARE(m_home->playback()->welcomePlayer()->configuration().logLevel, QString("error"));
        QCOMPARE(m_home->playback()->coursePlayer()->configuration().title,
                 QString("Welcome To QEMI"));
        QCOMPARE(m_home->playback()->coursePlayer()->configuration().logLevel, QString("info"));
        QVERIFY(m_home->playback()->videoController());
        QVERIFY(m_home->playback()->courseVideoController());
        QCOMPARE(m_home->playback()->videoController()->player(),
                 m_home->playback()->welcomePlayer());
    }

    // The welcome video opens paused, with the session token as its one extra header.
    void welcomeVideoOpensPausedWithTheToken() {
        VideoPlayer* welcome = m_home->playback()->welcomePlayer();
        QTRY_VERIFY_WITH_TIMEOUT(welcome->isLoaded(), 20000);
        QVERIFY(!welcome->playing());
        QVERIFY(m_home->playback()->showWelcomeThumbnail());
        const QList<RecordedRequest> got = mediaRequests("/media/welcome/welcome.mp4");
        QVERIFY(!got.isEmpty());
        for (const RecordedRequest& r : got) {
            QCOMPARE(r.header("authorization"), "Bearer " + Session::instance().token().toUtf8());
            QVERIFY(!r.hasHeader("noune"));
            QVERIFY(!r.hasHeader("hash"));
        }
        // Its first play removes the thumbnail for good.
        welcome->play();
        QTRY_VERIFY_WITH_TIMEOUT(!m_home->playback()->showWelcomeThumbnail(), 10000);
        welcome->pause();
        QTRY_VERIFY(!welcome->playing());
        QVERIFY(!m_home->playback()->showWelcomeThumbnail());
    }

    // A lecture opens with the token and a signed nonce that the portal accepts, and starts.
    void lectureOpensWithSignedHeaders() {
        QSignalSpy changed(m_home->catalogue(), &VideoCatalogueController::currentVideoChanged);
        const QVariantMap video = lecture(m_portal, PortalSeed::videoWelcomeLecture, lecture720p);
        openLecture(video);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(m_home->catalogue()->currentVideo(), video);
        QVERIFY(!m_home->playback()->isCourseVideoPaused());
        const QList<RecordedRequest> got = mediaRequests(lecture720p);
        QVERIFY(!got.isEmpty());
        for (const RecordedRequest& r : got) {
            QCOMPARE(r.header("authorization"), "Bearer " + Session::instance().token().toUtf8());
            QVERIFY2(hasValidSignature(r),
                     (r.header("noune") + " / " + r.header("hash")).constData());
        }
        QTRY_VERIFY_WITH_TIMEOUT(m_home->playback()->coursePlayer()->position() > 0.5, 20000);
        QVERIFY(m_home->playback()->coursePlayer()->duration() > 30);
        QCOMPARE(m_home->playback()->coursePlayer()->videoSize(), QSize(1280, 720));
    }

    // Picking the loaded lecture again pauses or resumes it; it is not reopened, so no request
    // carries a new nonce. Another lecture is opened with a fresh one.
    void sameLectureToggles() {
        const QVariantMap video = lecture(m_portal, PortalSeed::videoWelcomeLecture, lecture720p);
        openLecture(video);
        // The opening's nonces: the look-up of the address and the player each sign their own.
        QSet<QByteArray> openingNonces;
        for (const RecordedRequest& r : mediaRequests(lecture720p)) {
            openingNonces.insert(r.header("noune"));
        }
        QSignalSpy changed(m_home->catalogue(), &VideoCatalogueController::currentVideoChanged);

        m_home->catalogue()->setCurrentVideo(video);
        QVERIFY(m_home->playback()->isCourseVideoPaused());
        QTRY_VERIFY(!m_home->playback()->coursePlayer()->playing());
        QVERIFY(m_home->playback()->isCourseVideoPaused());
        m_home->catalogue()->setCurrentVideo(video);
        QVERIFY(!m_home->playback()->isCourseVideoPaused());
        QTRY_VERIFY(m_home->playback()->coursePlayer()->playing());
        QCOMPARE(changed.size(), 0);
        for (const RecordedRequest& r : mediaRequests(lecture720p)) {
            QVERIFY(openingNonces.contains(r.header("noune")));
        }

        const QString other = QStringLiteral("/media/lectures/lecture-360p.mp4");
        openLecture(lecture(m_portal, PortalSeed::videoToolsSetup, other));
        QCOMPARE(changed.size(), 1);
        const QList<RecordedRequest> second = mediaRequests(other);
        QVERIFY(!second.isEmpty());
        QVERIFY(hasValidSignature(second.first()));
        QVERIFY(!openingNonces.contains(second.first().header("noune")));
    }

    // A lecture the portal refuses is only logged; it stays the current lecture, so picking it
    // again toggles, and another lecture still opens.
    void failedLectureIsLogged() {
        QSignalSpy failed(m_home->playback()->coursePlayer(), &VideoPlayer::openFailed);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Error: "));
        const QVariantMap missing =
            lecture(m_portal, 999, QStringLiteral("/media/lectures/missing.mp4"));
        m_home->catalogue()->setCurrentVideo(missing);
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 20000);
        QCOMPARE(m_home->catalogue()->currentVideo(), missing);
        QVERIFY(!m_home->playback()->coursePlayer()->isLoaded());
        const qsizetype sent = mediaRequests("/media/lectures/missing.mp4").size();
        m_home->catalogue()->setCurrentVideo(missing);
        QCoreApplication::processEvents();
        QCOMPARE(mediaRequests("/media/lectures/missing.mp4").size(), sent);
        openLecture(lecture(m_portal, PortalSeed::videoWelcomeLecture, lecture720p));
    }

    // The info-tab bar shows unless there is no lecture, or it has neither a description nor a
    // notes file (the portal's empty notes folder).
    void bottomBar_data() {
        QTest::addColumn<bool>("withLecture");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<bool>("shown");
        const QString emptyFolder = m_portal.baseUrl().toString() + "/public/notes";
        QTest::newRow("no lecture") << false << QString() << QString() << false;
        QTest::newRow("neither description nor notes") << true << "" << emptyFolder << false;
        QTest::newRow("description only") << true << "About" << emptyFolder << true;
        QTest::newRow("notes only") << true << ""
                                    << "/media/notes/week1.pdf" << true;
        QTest::newRow("an empty notes address is not the empty folder") << true << ""
                                                                        << "" << true;
        QTest::newRow("both") << true << "About"
                              << "/media/notes/week1.pdf" << true;
    }
    void bottomBar() {
        QFETCH(bool, withLecture);
        QFETCH(QString, description);
        QFETCH(QString, notes);
        QFETCH(bool, shown);
        if (withLecture) {
            m_home->catalogue()->setCurrentVideo(
                lecture(m_portal, PortalSeed::videoPortalTour, lecture720p, description, notes));
        }
        QCOMPARE(m_home->catalogue()->showVideoBottomBar(), shown);
    }

    // Selecting a tab sets the flags; the selection stays when another lecture is picked.
    void infoTabs() {
        QSignalSpy selected(m_home->catalogue(),
                            &VideoCatalogueController::selectedVideoInfoTabChanged);
        QCOMPARE(m_home->catalogue()->videoInfoTabFlags(), (QVariantList{true, false, false}));
        QCOMPARE(m_home->catalogue()->videoInfoTabs(), (QStringList{"Description", "Notes"}));
        openLecture(lecture(m_portal, PortalSeed::videoWelcomeLecture, lecture720p));
        m_home->catalogue()->updateVideoInfoSelection(1);
        QCOMPARE(selected.size(), 1);
        QCOMPARE(m_home->catalogue()->selectedVideoInfoTab(), 1);
        QCOMPARE(m_home->catalogue()->videoInfoTabFlags(), (QVariantList{false, true, false}));
        openLecture(lecture(m_portal, PortalSeed::videoToolsSetup, lecture720p, "", ""));
        QCOMPARE(m_home->catalogue()->selectedVideoInfoTab(), 1);
        m_home->catalogue()->updateVideoInfoSelection(0);
        QCOMPARE(m_home->catalogue()->videoInfoTabFlags(), (QVariantList{true, false, false}));
    }

    // Selecting a sidebar entry pauses both players; the end of the session unloads them.
    void menuPausesAndSessionEndUnloads() {
        openLecture(lecture(m_portal, PortalSeed::videoWelcomeLecture, lecture720p));
        m_home->updateSidebarMenu(1, m_home->sidebarMenu().at(1).toMap());
        QTRY_VERIFY(!m_home->playback()->coursePlayer()->playing());
        QVERIFY(m_home->playback()->isCourseVideoPaused());
        m_home->logOut();
        QVERIFY(m_home->catalogue()->currentVideo().isEmpty());
        QTRY_VERIFY(!m_home->playback()->coursePlayer()->isLoaded());
        QTRY_VERIFY(!m_home->playback()->welcomePlayer()->isLoaded());
        QVERIFY(!m_home->playback()->isFullScreen());
    }
};

QEMI_TEST_MAIN(TestPlayback)
#include "test_playback.moc"
