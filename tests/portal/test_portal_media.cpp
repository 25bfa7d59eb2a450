/*
 * Fetches videos, pictures and documents from a local portal and checks who is let in, which bytes
 * come back and how paths that climb out of the media folder are answered. initTestCase() starts
 * the one portal and reads the lecture video from disk into m_lecture. That copy is the reference
 * for whole and partial answers, and its size sets the limits in the range rows, so it has to be
 * loaded before them. Requests go through PortalClient except the climbing paths, which are
 * written straight to a socket.
 */
#include "local_portal.h"
#include "portal_client.h"

#include <QFile>
#include <QTcpSocket>
#include <QTest>

// Media: who may fetch the videos, and byte ranges as players ask for them.
class TestPortalMedia : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void lectureNeedsSessionAndSignature_data();
    void lectureNeedsSessionAndSignature();
    void welcomeVideoNeedsOnlySession();
    void answersByteRanges_data();
    void answersByteRanges();
    void servesPicturesAndDocumentsWithoutSession_data();
    void servesPicturesAndDocumentsWithoutSession();
    void staysInsideMediaFolder();

private:
    LocalPortal m_portal;
    std::unique_ptr<PortalClient> m_client;
    QString m_token;
    QByteArray m_lecture;
};

void TestPortalMedia::initTestCase() {
    QVERIFY(m_portal.listen());
    m_client = std::make_unique<PortalClient>(m_portal.baseUrl());
    m_token = m_portal.issueToken();
    QFile file(m_portal.mediaDir() + "/lectures/lecture-720p.mp4");
    QVERIFY2(file.open(QIODevice::ReadOnly), "the build generates the lecture videos");
    m_lecture = file.readAll();
    // Keeps the fixed ranges of the later rows, such as 1000-1999 or the last 500 bytes, well
    // inside the file.
    QVERIFY(m_lecture.size() > 100000);
}

void TestPortalMedia::lectureNeedsSessionAndSignature_data() {
    // Names the one thing altered in an otherwise valid request: "drop " plus a header name
    // removes that header, an empty text changes nothing, and the other words are matched in the
    // test function.
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("status");
    QTest::newRow("signed") << QString() << 200;
    QTest::newRow("no noune") << "drop noune" << 403;
    QTest::newRow("no hash") << "drop hash" << 403;
    QTest::newRow("hash of another noune") << "other noune" << 403;
    QTest::newRow("hash in upper case") << "upper hash" << 403;
    QTest::newRow("other key") << "other key" << 403;
    // Media answers 403 for a missing or expired token as well, not a 401.
    QTest::newRow("no token") << "drop authorization" << 403;
    QTest::newRow("expired token") << "expired" << 403;
}

void TestPortalMedia::lectureNeedsSessionAndSignature() {
    QFETCH(QString, change);
    QFETCH(int, status);
    QString token = m_token;
    if (change == QLatin1String("expired")) {
        // A separate token is issued just to be expired, since m_token is shared with the other
        // rows and tests.
        token = m_portal.issueToken();
        m_portal.expireToken(token);
    }
    const QByteArray key = change == QLatin1String("other key") ? "otherkeyotherkeyotherkeyotherkey"
                                                                : LocalPortal::defaultHmacKey();
    Headers headers = signedMediaHeaders(token, key);
    for (auto& [name, value] : headers) {
        // The noune is swapped after signing, so the hash still belongs to "1234567890". The
        // upper-case row keeps the same digest and changes only its letters, which makes the
        // comparison case-sensitive.
        if (change == QLatin1String("other noune") && name == "noune")
            value = "1234567891";
        if (change == QLatin1String("upper hash") && name == "hash")
            value = value.toUpper();
    }
    if (change.startsWith(QLatin1String("drop "))) {
        // "drop noune" leaves "noune" after its first five characters. The match is exact, so the
        // names have to be spelt as signedMediaHeaders() writes them.
        const QByteArray dropped = change.mid(5).toUtf8();
        headers.removeIf([&](const auto& header) { return header.first == dropped; });
    }

    const PortalReply reply = m_client->get("/media/lectures/lecture-720p.mp4", headers);
    QCOMPARE(reply.status, status);
    if (status == 200)
        QCOMPARE(reply.body, m_lecture);
    else
        QCOMPARE(reply.json()["success"], QJsonValue(false));
}

// The bearer token alone is enough here, with no noune or hash; without any header the answer is
// 403.
void TestPortalMedia::welcomeVideoNeedsOnlySession() {
    const Headers session{{"authorization", "Bearer " + m_token.toUtf8()}};
    const PortalReply allowed = m_client->get("/media/welcome/welcome.mp4", session);
    QCOMPARE(allowed.status, 200);
    QCOMPARE(allowed.header("Content-Type"), QByteArray("video/mp4"));
    QCOMPARE(m_client->get("/media/welcome/welcome.mp4").status, 403);
}

void TestPortalMedia::answersByteRanges_data() {
    QTest::addColumn<QByteArray>("range");
    QTest::addColumn<int>("status");
    // Both offsets are inclusive. The 416 rows do not use them and carry zeros.
    QTest::addColumn<qint64>("first"); // -1: the whole file
    QTest::addColumn<qint64>("last");
    const qint64 size = m_lecture.size();
    QTest::newRow("none") << QByteArray() << 200 << qint64(-1) << qint64(-1);
    QTest::newRow("first bytes") << QByteArray("bytes=0-99") << 206 << qint64(0) << qint64(99);
    QTest::newRow("middle") << QByteArray("bytes=1000-1999") << 206 << qint64(1000) << qint64(1999);
    // For a file of 200000 bytes this asks for "bytes=199990-" and expects 199990 to 199999, the
    // last ten bytes.
    QTest::newRow("open end") << "bytes=" + QByteArray::number(size - 10) + "-" << 206 << size - 10
                              << size - 1;
    QTest::newRow("suffix") << QByteArray("bytes=-500") << 206 << size - 500 << size - 1;
    // Ranges that reach beyond the file are cut to it: a suffix that is too long starts at 0, and
    // an end that is too large becomes size - 1.
    QTest::newRow("suffix longer than file")
        << "bytes=-" + QByteArray::number(size + 5) << 206 << qint64(0) << size - 1;
    QTest::newRow("end past the file")
        << "bytes=10-" + QByteArray::number(size * 2) << 206 << qint64(10) << size - 1;
    // The last valid offset is size - 1, so a range starting at size covers no byte and is
    // refused, as is a suffix of zero bytes.
    QTest::newRow("start at the end")
        << "bytes=" + QByteArray::number(size) + "-" << 416 << qint64(0) << qint64(0);
    QTest::newRow("empty suffix") << QByteArray("bytes=-0") << 416 << qint64(0) << qint64(0);
    // From here on the header is to be ignored, not refused: a reversed range, an unknown unit and
    // a list of ranges each bring the whole file with 200.
    QTest::newRow("reversed") << QByteArray("bytes=50-10") << 200 << qint64(-1) << qint64(-1);
    QTest::newRow("other unit") << QByteArray("items=0-1") << 200 << qint64(-1) << qint64(-1);
    QTest::newRow("several ranges")
        << QByteArray("bytes=0-1,5-6") << 200 << qint64(-1) << qint64(-1);
}

void TestPortalMedia::answersByteRanges() {
    QFETCH(QByteArray, range);
    QFETCH(int, status);
    QFETCH(qint64, first);
    QFETCH(qint64, last);
    Headers headers = signedMediaHeaders(m_token, LocalPortal::defaultHmacKey());
    if (!range.isEmpty())
        headers.append(Header{"Range", range});
    const PortalReply reply = m_client->get("/media/lectures/lecture-720p.mp4", headers);
    const QByteArray size = QByteArray::number(m_lecture.size());

    QCOMPARE(reply.status, status);
    QCOMPARE(reply.header("Accept-Ranges"), QByteArray("bytes"));
    if (status == 416) {
        // The star stands in place of a range, so the client still learns the full size.
        QCOMPARE(reply.header("Content-Range"), "bytes */" + size);
        QVERIFY(reply.body.isEmpty());
    } else if (status == 206) {
        QCOMPARE(reply.header("Content-Range"), "bytes " + QByteArray::number(first) + '-' +
                                                    QByteArray::number(last) + '/' + size);
        // Both ends count, hence the + 1: bytes 0-99 are 100 bytes.
        QCOMPARE(reply.body, m_lecture.mid(first, last - first + 1));
    } else {
        QVERIFY(reply.header("Content-Range").isEmpty());
        QCOMPARE(reply.body, m_lecture);
    }
}

void TestPortalMedia::servesPicturesAndDocumentsWithoutSession_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("type");
    // The first bytes of the body, so that a wrong file sent under the right content type is
    // noticed.
    QTest::addColumn<QByteArray>("magic");
    QTest::newRow("profile picture") << "/uploads/profileimage/student-1207.png"
                                     << QByteArray("image/png") << QByteArray("\x89PNG");
    QTest::newRow("chat picture") << "/uploads/chat/timetable.png" << QByteArray("image/png")
                                  << QByteArray("\x89PNG");
    QTest::newRow("chat photo") << "/uploads/chat/screenshot.jpg" << QByteArray("image/jpeg")
                                << QByteArray("\xff\xd8\xff");
    QTest::newRow("certificate") << "/media/certificates/certificate-1207.png"
                                 << QByteArray("image/png") << QByteArray("\x89PNG");
    QTest::newRow("notes pdf") << "/media/notes/week1-html-notes.pdf"
                               << QByteArray("application/pdf") << QByteArray("%PDF-");
    QTest::newRow("office document") << "/media/notes/project-guidelines.docx"
                                     << QByteArray("application/vnd.openxmlformats-"
                                                   "officedocument.wordprocessingml.document")
                                     << QByteArray("PK\x03\x04");
}

void TestPortalMedia::servesPicturesAndDocumentsWithoutSession() {
    QFETCH(QString, path);
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, magic);
    // No headers are passed, so the request carries neither token nor signature.
    const PortalReply reply = m_client->get(path);
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.header("Content-Type"), type);
    QVERIFY(reply.body.startsWith(magic));
}

// In these targets %2e is an escaped dot and %2f an escaped slash, so the first one reads
// /media/../portal-certs/server.key once decoded. Each must be answered with 404.
void TestPortalMedia::staysInsideMediaFolder() {
    // Sent raw: a client library would tidy the dots away before they reach the portal.
    for (const QByteArray& target : {QByteArray("/media/%2e%2e/portal-certs/server.key"),
                                     QByteArray("/media/images/%2e%2e/%2e%2e/CMakeCache.txt"),
                                     QByteArray("/uploads/chat/..%2f..%2fCMakeCache.txt")}) {
        QTcpSocket socket;
        QByteArray answer;
        // Runs inside the event loop that QTRY_COMPARE keeps turning, and gathers the answer
        // however many pieces it comes in.
        connect(&socket, &QTcpSocket::readyRead, this, [&] { answer += socket.readAll(); });
        socket.connectToHost(QHostAddress::LocalHost, m_portal.port());
        QTRY_COMPARE(socket.state(), QAbstractSocket::ConnectedState);
        socket.write("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
        // The request asks for the connection to be closed, so the disconnect marks the end of the
        // answer.
        QTRY_COMPARE(socket.state(), QAbstractSocket::UnconnectedState);
        QVERIFY2(answer.startsWith("HTTP/1.1 404"), target.constData());
    }
}

QTEST_GUILESS_MAIN(TestPortalMedia)
#include "test_portal_media.moc"
