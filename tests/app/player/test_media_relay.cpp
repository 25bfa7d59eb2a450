#include "app/common/util/app_settings.h"
#include "app/modules/videos/player/media_headers.h"
#include "app/modules/videos/player/relay/hls_playlist.h"
#include "app/modules/videos/player/relay/media_relay.h"
#include "app/modules/videos/player/relay/relay_request.h"
#include "local_portal.h"
#include "test_environment.h"

#include <QFile>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>

using namespace qemi;

// The media relay between the players and the network, spoken to as the player speaks to it:
// raw HTTP/1.1 on one connection. Its answers are the portal's bytes for the ranges asked,
// fetched with the headers chosen for the portal; what it does not know, it refuses.
class TestMediaRelay : public QObject {
    Q_OBJECT

    LocalPortal m_portal;
    QString m_token;
    const int m_owner = 0;

    static QString lecturePath() { return QStringLiteral("/media/lectures/lecture-360p.mp4"); }
    static QByteArray lectureBytes() {
        QFile file(LocalPortal::defaultMediaDir() + "/lectures/lecture-360p.mp4");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    GuardedGet::HeadersFor headers() const {
        return [token = m_token](const QUrl& hop) { return MediaHeaders::lecture(hop, token); };
    }

    struct Answer {
        int status = 0;
        QByteArray head;
        QByteArray body;
        QByteArray header(const QByteArray& name) const {
            for (const QByteArray& line : head.split('\n')) {
                const qsizetype colon = line.indexOf(':');
                if (colon > 0 && line.left(colon).trimmed().toLower() == name) {
                    return line.mid(colon + 1).trimmed();
                }
            }
            return {};
        }
    };
    // Sends one request on socket and reads its whole answer (by its content-length).
    static Answer ask(QTcpSocket& socket, const QByteArray& request) {
        socket.write(request);
        Answer answer;
        QByteArray in;
        const bool got = QTest::qWaitFor(
            [&] {
                in += socket.readAll();
                const qsizetype end = in.indexOf("\r\n\r\n");
                if (end < 0) {
                    return false;
                }
                answer.head = in.left(end);
                answer.status = in.mid(9, 3).toInt();
                const qint64 length = answer.header("content-length").toLongLong();
                if (in.size() - end - 4 < length) {
                    return false;
                }
                answer.body = in.mid(end + 4, length);
                return true;
            },
            20000);
        if (!got) {
            qWarning() << "no whole answer; received" << in.left(200);
        }
        return answer;
    }
    static QByteArray get(const QUrl& address, const QByteArray& extra = {}) {
        return "GET " + address.path(QUrl::FullyEncoded).toUtf8() +
               " HTTP/1.1\r\nHost: " + address.authority().toUtf8() + "\r\n" + extra + "\r\n";
    }
    static bool connectTo(QTcpSocket& socket, const QUrl& address) {
        socket.connectToHost(address.host(), address.port());
        return socket.waitForConnected(5000);
    }

private slots:
    void initTestCase() {
        QVERIFY(m_portal.listen());
        AppSettings::instance().setPortalUrl(m_portal.baseUrl().toString());
        m_token = m_portal.issueToken();
    }
    void init() { m_portal.clearRequests(); }

    // Seeking: each range the player asks for is asked of the portal with the token and a
    // signed nonce, and answered with exactly those bytes; both answers come on one connection.
    void rangesAreRelayedOnOneConnection() {
        MediaRelay relay;
        const QUrl address =
            relay.add(QUrl(m_portal.baseUrl().toString() + lecturePath()), headers(), &m_owner);
        QCOMPARE(address.host(), QStringLiteral("127.0.0.1"));
        QVERIFY(address.path().endsWith("/lecture-360p.mp4"));
        const QByteArray file = lectureBytes();
        QVERIFY(file.size() > 5000);
        QTcpSocket socket;
        QVERIFY(connectTo(socket, address));

        const Answer first = ask(socket, get(address, "Range: bytes=100-1099\r\n"));
        QCOMPARE(first.status, 206);
        QCOMPARE(first.body, file.mid(100, 1000));
        QCOMPARE(first.header("content-range"),
                 "bytes 100-1099/" + QByteArray::number(file.size()));
        const Answer rest = ask(socket, get(address, "Range: bytes=4000-\r\n"));
        QCOMPARE(rest.status, 206);
        QCOMPARE(rest.body, file.mid(4000));
        QCOMPARE(socket.state(), QAbstractSocket::ConnectedState);

        const QList<RecordedRequest> asked = m_portal.requests(lecturePath());
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked[0].header("range"), QByteArray("bytes=100-1099"));
        QCOMPARE(asked[1].header("range"), QByteArray("bytes=4000-"));
        for (const RecordedRequest& r : asked) {
            QCOMPARE(r.header("authorization"), "Bearer " + m_token.toUtf8());
            QVERIFY(!r.header("noune").isEmpty());
        }
    }

    // What the relay does not know or cannot read is refused without asking anyone, and an
    // address that is forgotten (a new opening, the session's end) is gone, its transfer cut.
    void unknownAndForgottenAddressesAreRefused() {
        MediaRelay relay;
        const QUrl address =
            relay.add(QUrl(m_portal.baseUrl().toString() + lecturePath()), headers(), &m_owner);
        QUrl unknown = address;
        unknown.setPath("/m/" + QByteArray(32, 'a') + "/x.mp4");
        QTcpSocket socket;
        QVERIFY(connectTo(socket, address));
        QCOMPARE(ask(socket, get(unknown)).status, 404);
        QTcpSocket bad;
        QVERIFY(connectTo(bad, address));
        QCOMPARE(ask(bad, "POST " + address.path().toUtf8() + " HTTP/1.1\r\n\r\n").status, 400);
        QCOMPARE(m_portal.requests(lecturePath()).size(), 0);

        // The connections that asked for an address, a transfer under way among them, close
        // with it.
        QTcpSocket playing;
        QVERIFY(connectTo(playing, address));
        playing.write(get(address));
        QVERIFY(QTest::qWaitFor([&] { return playing.bytesAvailable() > 0; }, 10000));
        QSignalSpy closed(&playing, &QTcpSocket::disconnected);
        relay.forget(&m_owner);
        QVERIFY(closed.wait(5000));
        QTcpSocket again;
        QVERIFY(connectTo(again, address));
        QCOMPARE(ask(again, get(address)).status, 404);
    }

    // An address that fails the request policy, and a redirect from https down to http, reach
    // nobody: the player gets "bad gateway".
    void refusedAddressesAnswerBadGateway() {
        MediaRelay relay;
        const QUrl address = relay.add(QUrl("http://media.example/v.mp4"), headers(), &m_owner);
        QTcpSocket socket;
        QVERIFY(connectTo(socket, address));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not sent: GET"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^media not fetched"));
        QCOMPARE(ask(socket, get(address)).status, 502);
    }

    // A playlist answer has each of its addresses put through the relay, resolved against the
    // address that answered; everything else in it stays as it was.
    void playlistAddressesAreRelayed() {
        const QByteArray playlist =
            "#EXTM3U\r\n"
            "#EXT-X-KEY:METHOD=AES-128,URI=\"keys/k1\",IV=0x1\r\n"
            "#EXT-X-MAP:URI=\"/init.mp4\"\r\n"
            "# a comment with URI=\"not/an/address\"\r\n"
            "#EXTINF:4,\r\n"
            "seg 1.ts\r\n"
            "\r\n"
            "#EXTINF:4,\r\n"
            "  https://cdn.example/a/seg2.ts?x=1  \r\n"
            "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"a\",NAME=\"URI=\",URI=\"audio.m3u8\"\r\n"
            "#EXT-X-ENDLIST";
        QStringList seen;
        const QByteArray out = HlsPlaylist::rewrite(
            playlist, QUrl("https://portal.example/media/v/index.m3u8"), [&](const QUrl& url) {
                seen << url.toString();
                return QUrl(QStringLiteral("http://127.0.0.1:1/m/%1").arg(seen.size()));
            });
        QCOMPARE(seen, (QStringList{"https://portal.example/media/v/keys/k1",
                                    "https://portal.example/init.mp4",
                                    "https://portal.example/media/v/seg 1.ts",
                                    "https://cdn.example/a/seg2.ts?x=1",
                                    "https://portal.example/media/v/audio.m3u8"}));
        QCOMPARE(out,
                 QByteArray("#EXTM3U\r\n"
                            "#EXT-X-KEY:METHOD=AES-128,URI=\"http://127.0.0.1:1/m/1\",IV=0x1\r\n"
                            "#EXT-X-MAP:URI=\"http://127.0.0.1:1/m/2\"\r\n"
                            "# a comment with URI=\"not/an/address\"\r\n"
                            "#EXTINF:4,\r\n"
                            "http://127.0.0.1:1/m/3\r\n"
                            "\r\n"
                            "#EXTINF:4,\r\n"
                            "http://127.0.0.1:1/m/4\r\n"
                            "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"a\",NAME=\"URI=\","
                            "URI=\"http://127.0.0.1:1/m/5\"\r\n"
                            "#EXT-X-ENDLIST"));
        QVERIFY(HlsPlaylist::isPlaylist("#EXTM3U\n"));
        QVERIFY(!HlsPlaylist::isPlaylist("\xef\xbb\xbf#EXTM3U\n"));
    }

    // The player's request heads, read strictly.
    void requestHeads_data() {
        const QByteArray token(32, 'b');
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QByteArray>("range");
        QTest::addColumn<bool>("keepAlive");
        QTest::newRow("get") << "GET /m/" + token + "/v.mp4 HTTP/1.1\r\nHost: x" << true
                             << QByteArray() << true;
        QTest::newRow("without a name")
            << "GET /m/" + token + " HTTP/1.1" << true << QByteArray() << true;
        QTest::newRow("range") << "GET /m/" + token + " HTTP/1.1\r\nRange: bytes=5-9" << true
                               << QByteArray("bytes=5-9") << true;
        QTest::newRow("open range") << "GET /m/" + token + " HTTP/1.1\r\nrange: bytes=5-" << true
                                    << QByteArray("bytes=5-") << true;
        QTest::newRow("suffix range") << "GET /m/" + token + " HTTP/1.1\r\nRange: bytes=-500"
                                      << true << QByteArray("bytes=-500") << true;
        QTest::newRow("two ranges are not passed on")
            << "GET /m/" + token + " HTTP/1.1\r\nRange: bytes=1-2,5-6" << true << QByteArray()
            << true;
        QTest::newRow("backward range is not passed on")
            << "GET /m/" + token + " HTTP/1.1\r\nRange: bytes=9-5" << true << QByteArray() << true;
        QTest::newRow("close") << "GET /m/" + token + " HTTP/1.1\r\nConnection: close" << true
                               << QByteArray() << false;
        QTest::newRow("http/1.0") << "HEAD /m/" + token + " HTTP/1.0" << true << QByteArray()
                                  << false;
        QTest::newRow("post") << "POST /m/" + token + " HTTP/1.1" << false << QByteArray() << false;
        QTest::newRow("short token")
            << QByteArray("GET /m/abc HTTP/1.1") << false << QByteArray() << false;
        QTest::newRow("upper-case token")
            << "GET /m/" + token.toUpper() + " HTTP/1.1" << false << QByteArray() << false;
        QTest::newRow("other path")
            << "GET /x/" + token + " HTTP/1.1" << false << QByteArray() << false;
        QTest::newRow("absolute form")
            << "GET http://a/m/" + token + " HTTP/1.1" << false << QByteArray() << false;
        QTest::newRow("header without colon")
            << "GET /m/" + token + " HTTP/1.1\r\nnonsense" << false << QByteArray() << false;
        QTest::newRow("huge offset")
            << "GET /m/" + token + " HTTP/1.1\r\nRange: bytes=99999999999999999999-" << true
            << QByteArray() << true;
    }
    void requestHeads() {
        QFETCH(QByteArray, head);
        QFETCH(bool, valid);
        QFETCH(QByteArray, range);
        QFETCH(bool, keepAlive);
        const std::optional<RelayRequest> request = RelayRequest::parse(head);
        QCOMPARE(request.has_value(), valid);
        if (request) {
            QCOMPARE(request->token, QByteArray(32, 'b'));
            QCOMPARE(request->range, range);
            QCOMPARE(request->keepAlive, keepAlive);
        }
    }
};

QEMI_TEST_MAIN(TestMediaRelay)
#include "test_media_relay.moc"
