#include "app/common/rest/network_access.h"
#include "app/common/session/session.h"
#include "app/modules/videos/player/media_headers.h"
#include "app/modules/videos/player/media_opener.h"
#include "app/modules/videos/player/relay/media_relay.h"
#include "playback_fixture.h"
#include "scripted_server.h"
#include "test_waits.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QSignalSpy>
#include <algorithm>
#include <memory>

using namespace qemi;
using namespace qemi::test;

// Where the players' requests may go, with real libmpv: media over TLS is verified against the
// CAs the program trusts, addresses other than https (or http to a loopback host) never reach
// the player, and the session token never follows a redirect or a playlist to another origin.
// Trust only grows within a process, so the refusals over TLS run before the CA is given.
class TestMediaSecurity : public QObject {
    Q_OBJECT

    LocalPortal m_tlsPortal;
    MediaRelay m_relay;

    static VideoPlayer* makePlayer(QObject* parent) {
        return new VideoPlayer({QStringLiteral("test"), QStringLiteral("error")}, parent);
    }
    static QString mediaFile() {
        return LocalPortal::defaultMediaDir() + QStringLiteral("/lectures/lecture-720p.mp4");
    }

private slots:
    void initTestCase() {
        const QString certs = LocalPortal::defaultCertDir();
        QVERIFY(m_tlsPortal.setTlsFiles(certs + "/server.pem", certs + "/server.key"));
        QVERIFY(m_tlsPortal.listen());
    }
    void cleanup() { resetAppState(); }

    // Certificates are verified on the player's way too: a lecture over TLS with a certificate
    // nobody trusts fails to open, and not one request (so no header) reaches the portal.
    void playerRefusesAnUntrustedCertificate() {
        AppSettings::instance().setPortalUrl(m_tlsPortal.baseUrl().toString());
        m_tlsPortal.reset();
        QObject owner;
        VideoPlayer* player = makePlayer(&owner);
        QSignalSpy failed(player, &VideoPlayer::openFailed);
        QSignalSpy opened(player, &VideoPlayer::opened);
        const QUrl url(m_tlsPortal.baseUrl().toString() + lecture720p);
        const QString token = m_tlsPortal.issueToken();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^media not fetched"));
        MediaOpener opener(player, &m_relay);
        opener.open(
            url, [token](const QUrl& hop) { return MediaHeaders::lecture(hop, token); }, true);
        QVERIFY(failed.wait(20000));
        QCOMPARE(opened.size(), 0);
        QCOMPARE(m_tlsPortal.requests().size(), 0);
    }

    // The same through the video screen: the lecture does not play, the failure is logged, and
    // the portal receives nothing.
    void lectureOverAnUntrustedCertificateDoesNotPlay() {
        HomeController* home = startHome(m_tlsPortal);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Error: "));
        VideoPlaybackController* playback = home->playback();
        playback->onReady();
        QSignalSpy failed(playback->coursePlayer(), &VideoPlayer::openFailed);
        playback->openLecture(lecture(m_tlsPortal, PortalSeed::videoWelcomeLecture, lecture720p));
        QVERIFY(failed.wait(20000));
        QCOMPARE(m_tlsPortal.requests(lecture720p).size(), 0);
        QVERIFY(!playback->coursePlayer()->isLoaded());
    }

    // With the CA of the setting the same lecture plays, and the player sends the token and the
    // signed nonce.
    void playsWithTheCaOfTheSetting() {
        AppSettings::instance().setCaFile(LocalPortal::defaultCertDir() + "/ca.pem");
        NetworkAccess::applyTrustSettings();
        // Connections to the portal made before the CA was given keep their old trust.
        NetworkAccess::manager().clearConnectionCache();
        HomeController* home = startHome(m_tlsPortal);
        QVERIFY(signIn(m_tlsPortal));
        VideoPlayer* course = home->playback()->coursePlayer();
        QSignalSpy opened(course, &VideoPlayer::opened);
        home->catalogue()->setCurrentVideo(
            lecture(m_tlsPortal, PortalSeed::videoWelcomeLecture, lecture720p));
        QTRY_COMPARE_WITH_TIMEOUT(opened.size(), 1, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(course->position() > 0.2, 20000);
        const QList<RecordedRequest> got = m_tlsPortal.requests(lecture720p);
        QVERIFY(!got.isEmpty());
        for (const RecordedRequest& r : got) {
            QCOMPARE(r.header("authorization"), "Bearer " + Session::instance().token().toUtf8());
            QVERIFY(hasValidSignature(r));
        }
    }

    // Only https, or plain http to a loopback host, reaches the player: a local file, the
    // player's generated sources and edit lists are refused before anything is loaded.
    void onlyWebAddressesAreOpened_data() {
        QTest::addColumn<QString>("address");
        QTest::newRow("local file") << QUrl::fromLocalFile(mediaFile()).toString();
        QTest::newRow("lavfi") << "lavfi://testsrc=duration=5";
        QTest::newRow("av") << "av://lavfi:testsrc=duration=5";
        QTest::newRow("edl") << "edl://" + mediaFile();
        QTest::newRow("plain http to a remote host") << "http://media.example/v.mp4";
        QTest::newRow("no scheme") << mediaFile();
    }
    void onlyWebAddressesAreOpened() {
        QFETCH(QString, address);
        QObject owner;
        VideoPlayer* player = makePlayer(&owner);
        QSignalSpy failed(player, &VideoPlayer::openFailed);
        QSignalSpy opened(player, &VideoPlayer::opened);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^media address refused"));
        player->open(QUrl(address), true);
        QVERIFY(failed.wait(10000));
        QCOMPARE(opened.size(), 0);
        QVERIFY(!player->isLoaded());
    }

    // A lecture address of the portal that redirects to another origin: the token never
    // reaches that origin (the signed nonce may), neither from the look-up nor from the player.
    void tokenDoesNotFollowARedirect() {
        LocalPortal other;
        QVERIFY(other.listen());
        ScriptedServer portal;
        QVERIFY(portal.listen());
        portal.redirect("/media/v.mp4", 302, (other.baseUrl().toString() + lecture720p).toUtf8());
        HomeController* home = startHome(other);
        QVERIFY(signIn(other));
        QVERIFY(!Session::instance().token().isEmpty());
        AppSettings::instance().setPortalUrl(portal.baseUrl());
        VideoPlaybackController* playback = home->playback();
        playback->onReady();
        QSignalSpy failed(playback->coursePlayer(), &VideoPlayer::openFailed);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Error: "));
        QVariantMap video = lecture(other, PortalSeed::videoWelcomeLecture, lecture720p);
        video.insert("videoPath", portal.baseUrl() + "/media/v.mp4");
        playback->openLecture(video);
        // The other origin refuses a lecture without a session: the player reports it.
        QVERIFY(failed.wait(20000));
        QVERIFY(!other.requests(lecture720p).isEmpty());
        for (const RecordedRequest& r : other.requests(lecture720p)) {
            QVERIFY(!r.hasHeader("authorization"));
            QVERIFY(hasValidSignature(r));
        }
        // The portal itself was asked with the token.
        const auto asked = std::find_if(
            portal.received().cbegin(), portal.received().cend(),
            [](const ScriptedServer::Received& r) { return r.path == "/media/v.mp4"; });
        QVERIFY(asked != portal.received().cend());
        QCOMPARE(asked->header("authorization"), "Bearer " + Session::instance().token().toUtf8());
    }

    // A lecture that is an HLS playlist on the portal, its segment on another origin: the
    // player asks only the relay; the playlist is fetched with the token and the signed nonce,
    // the segment without the token; and the lecture plays.
    void playlistPartsOnAnotherOriginGetNoToken() {
        QFile media(mediaFile());
        QVERIFY(media.open(QIODevice::ReadOnly));
        ScriptedServer other;
        QVERIFY(other.listen());
        other.answer("/cdn/part-1.mp4", "video/mp4", media.readAll());
        ScriptedServer portal;
        QVERIFY(portal.listen());
        portal.answer("/media/lecture.m3u8", "application/vnd.apple.mpegurl",
                      "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:30\n#EXTINF:20.0,\n" +
                          other.baseUrl().toUtf8() + "/cdn/part-1.mp4\n#EXT-X-ENDLIST\n");
        AppSettings::instance().setPortalUrl(portal.baseUrl());
        QObject owner;
        VideoPlayer* player = makePlayer(&owner);
        player->videoController(); // its frames are taken, so playback moves on
        QSignalSpy opened(player, &VideoPlayer::opened);
        MediaOpener opener(player, &m_relay);
        opener.open(
            QUrl(portal.baseUrl() + "/media/lecture.m3u8"),
            [](const QUrl& hop) { return MediaHeaders::lecture(hop, QStringLiteral("T0K")); },
            true);
        QVERIFY(opened.wait(20000));
        QTRY_VERIFY_WITH_TIMEOUT(player->position() > 0.2, 20000);

        QVERIFY(!portal.received().isEmpty());
        for (const ScriptedServer::Received& r : portal.received()) {
            QCOMPARE(r.path, QByteArray("/media/lecture.m3u8"));
            QCOMPARE(r.header("authorization"), QByteArray("Bearer T0K"));
            QVERIFY(!r.header("noune").isEmpty() && !r.header("hash").isEmpty());
        }
        QVERIFY(!other.received().isEmpty());
        for (const ScriptedServer::Received& r : other.received()) {
            QCOMPARE(r.path, QByteArray("/cdn/part-1.mp4"));
            QVERIFY(!r.hasHeader("authorization"));
        }
    }
};

QEMI_TEST_MAIN(TestMediaSecurity)
#include "test_media_security.moc"
