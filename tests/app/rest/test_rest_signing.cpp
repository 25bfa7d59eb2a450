/*
 * Checks how requests are identified and signed: the secure headers built from the stored token
 * and the machine id file, and the nonce with its HMAC-SHA256 digest. Most tests call Header,
 * DeviceInfo and AppHashingCryptography directly, and the last one lets the local portal judge a
 * signature. The fixture supplies a temporary folder, the machine id file and a clock that can be
 * set. The HMAC key lives in the shared AppSettings instance, so cleanup puts the default back
 * after a test has changed it.
 */
#include "app/common/rest/dio_client.h"
#include "app/common/rest/endpoints.h"
#include "app/common/rest/header.h"
#include "app/common/storage/storage.h"
#include "app/common/util/app_hashing_cryptography.h"
#include "app/common/util/app_settings.h"
#include "app/common/util/device_info.h"
#include "rest_fixture.h"
#include "test_environment.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSet>
#include <memory>

using namespace qemi;
using namespace qemi::test;

namespace {
// Marks a row in which no token is stored at all, which is a different case from storing an empty
// one.
const QString kNoToken = QStringLiteral("<none>");
// Marks a row whose machine id file does not exist, as opposed to a file with some content.
const QByteArray kMissing = QByteArrayLiteral("<missing>");
} // namespace

// The secure header set, the device identity, and the signed nonce of media requests.
class TestRestSigning : public QObject {
    Q_OBJECT

private slots:
    void init() { m_fx = std::make_unique<RestFixture>(); }
    void cleanup() {
        // The fixture goes first, then the key is restored, because hmacKnownVectors leaves the
        // key of its last row in the settings.
        m_fx.reset();
        AppSettings::instance().setHmacKey(QString::fromLatin1(LocalPortal::defaultHmacKey()));
    }

    void secureHeader_data();
    void secureHeader();
    void identityReadOnEveryCall();
    void unreadableIdentityFailsTheRequest();
    void hmacKnownVectors_data();
    void hmacKnownVectors();
    void nonceStructure_data();
    void nonceStructure();
    void signedNonce();
    void signedNonceAcceptedByPortal();

private:
    std::unique_ptr<RestFixture> m_fx;
};

void TestRestSigning::secureHeader_data() {
    QTest::addColumn<QString>("token");
    QTest::addColumn<QByteArray>("machineId"); // file contents, or <missing>
    QTest::addColumn<HeaderList>("expected");
    const HeaderList base{{"Accept", "application/json"}, {"Content-Type", "application/json"}};
    // Appends the two credential headers in the order the client must produce them, since the
    // lists are compared entry by entry. The id given here is the cleaned form, not the file's raw
    // content.
    const auto with = [&base](const QByteArray& token, const QByteArray& id) {
        HeaderList h = base;
        h.append({"Authorization", "Bearer " + token});
        h.append({"Hardware-Id", id});
        return h;
    };
    QTest::newRow("no token") << kNoToken << QByteArray("abc") << base;
    // An empty token counts as signed out: not only Authorization but also Hardware-Id is left
    // out, although the machine id file can be read.
    QTest::newRow("empty token") << QString("") << QByteArray("abc") << base;
    QTest::newRow("one-character token") << "t" << QByteArray("abc") << with("t", "abc");
    QTest::newRow("identity in braces")
        << "tok" << QByteArray("{5F1E6B2C-0D3A-4C2B-9E8F-1A2B3C4D5E6F}")
        << with("tok", "5F1E6B2C-0D3A-4C2B-9E8F-1A2B3C4D5E6F");
    QTest::newRow("identity without braces")
        << "tok" << QByteArray("0123abcd") << with("tok", "0123abcd");
    // Braces are removed wherever they stand, not just as an enclosing pair, so ab{cd}ef becomes
    // abcdef.
    QTest::newRow("braces in the middle")
        << "tok" << QByteArray("ab{cd}ef") << with("tok", "abcdef");
    QTest::newRow("trailing line break trimmed")
        << "tok" << QByteArray("  4c4c4544004a\n") << with("tok", "4c4c4544004a");
    // With a token but no id file the Hardware-Id header is still present, with an empty value.
    QTest::newRow("missing identity: empty") << "tok" << kMissing << with("tok", "");
}

void TestRestSigning::secureHeader() {
    QFETCH(QString, token);
    QFETCH(QByteArray, machineId);
    QFETCH(HeaderList, expected);
    if (token != kNoToken) {
        Storage::saveValue(token);
    }
    if (machineId == kMissing) {
        DeviceInfo::setMachineIdPath(m_fx->dir.filePath("absent"));
    } else {
        m_fx->writeMachineId(machineId);
    }
    QCOMPARE(Header::getSecureHeader(), expected);
}

// The id must not be cached: rewriting the file changes the very next result, both from
// getHardwareId and in the header list, where Hardware-Id comes last.
void TestRestSigning::identityReadOnEveryCall() {
    Storage::saveValue("tok");
    m_fx->writeMachineId("first");
    QCOMPARE(DeviceInfo::getHardwareId(), QString("first"));
    m_fx->writeMachineId("second");
    QCOMPARE(DeviceInfo::getHardwareId(), QString("second"));
    QCOMPARE(Header::getSecureHeader().last().second, QByteArray("second"));
}

// A missing file yields an empty id, but a path that exists and cannot be read throws. The client
// must turn that exception into a NotSent result instead of letting it escape or sending the
// request without an id.
void TestRestSigning::unreadableIdentityFailsTheRequest() {
    QVERIFY(m_fx->start());
    m_fx->signIn();
    const QString folder = m_fx->dir.filePath("machine-id-folder");
    QVERIFY(QDir().mkpath(folder));
    DeviceInfo::setMachineIdPath(folder); // exists, cannot be read as a file
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, DeviceInfo::getHardwareId());
    const ApiResult result =
        waitFor(DioClient().get(m_fx->address(QString::fromLatin1(Endpoints::quiz))));
    QCOMPARE(int(result.error), int(ApiResult::Error::NotSent));
    QVERIFY(m_fx->portal.requests().isEmpty());
}

// The digest covers the nonce's decimal text without padding or a line break, so 42 is hashed as
// two characters. The largest nonce has ten digits and does not fit into 32 bits, hence the qint64
// column.
void TestRestSigning::hmacKnownVectors_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<qint64>("nonce");
    QTest::addColumn<QString>("digest");
    // printf %s NONCE | openssl dgst -sha256 -hmac KEY
    const QString demo = QStringLiteral("qemidemokeyforthelocalportalonly");
    QTest::newRow("ten digits")
        << demo << qint64(1234567890)
        << "fd8e5d8a712c3a97482ed81a1ac055f39d2dfe304c05ea1600475b97c5e7d165";
    QTest::newRow("zero") << demo << qint64(0)
                          << "6222e2f9a901ab1a995d5d487d494a56abee222c63404417183710538d6fcaa8";
    QTest::newRow("two digits")
        << demo << qint64(42) << "f776e46850ecf766846a3ff6e4ac158473be034c7c38a094da331024524adbbe";
    QTest::newRow("largest nonce")
        << demo << qint64(9999999999)
        << "638a7a54006aed0e78180eb4a3a10fe70ef6c9487c18123eaf6e0fc70c936eba";
    QTest::newRow("key from the setting")
        << "abcdefghijklmnopqrstuvwxyzabcdef" << qint64(1234567890)
        << "7e18819b80ed7a7b66c68936f53ab1ae3caf852ceebdd6f9a923dcfa6028f18e";
}

void TestRestSigning::hmacKnownVectors() {
    QFETCH(QString, key);
    QFETCH(qint64, nonce);
    QFETCH(QString, digest);
    AppSettings::instance().setHmacKey(key);
    QCOMPARE(AppHashingCryptography::convertToHMACSHA256(nonce), digest);
}

void TestRestSigning::nonceStructure_data() {
    QTest::addColumn<qint64>("clock");
    QTest::addColumn<qint64>("upper"); // the nonce's value above its five random digits
    QTest::newRow("ordinary clock") << qint64(1'700'000'012'345) << qint64(12345);
    QTest::newRow("clock ending in 00000") << qint64(1'700'000'000'000) << qint64(0);
    // The clock's leading zeros vanish in the number: an upper part of 1 gives nonces from 100000
    // to 199999.
    QTest::newRow("clock ending in 00001") << qint64(1'700'000'000'001) << qint64(1);
    QTest::newRow("clock ending in 99999") << qint64(1'700'000'099'999) << qint64(99999);
}

// Upper five digits from the clock, lower five random; within one millisecond only the lower
// five differ.
void TestRestSigning::nonceStructure() {
    QFETCH(qint64, clock);
    QFETCH(qint64, upper);
    // Freezes the clock, so the draws below share one upper part. For a clock ending in 12345 the
    // nonces run from 1234500000 to 1234599999; dividing by 100000 gives back 12345 and the
    // remainder is the random part.
    m_fx->timing.setNow(clock);
    QSet<qint64> lowers;
    for (int i = 0; i < 200; ++i) {
        const qint64 nonce = AppHashingCryptography::generateUniqueNumber();
        QVERIFY(nonce >= 0 && nonce <= 9'999'999'999);
        QCOMPARE(nonce / 100000, upper);
        lowers.insert(nonce % 100000);
        // With a zero upper part only the random digits are left, and the text is shorter than ten
        // characters because nothing pads it.
        if (upper == 0) {
            QVERIFY(nonce < 100000);
            QVERIFY(QString::number(nonce).size() <= 5);
        }
    }
    // The 200 draws come from 100000 possible values, so a few repeats are legitimate; the bound
    // leaves ample room for them and still catches a constant.
    QVERIFY(lowers.size() > 100); // random, not fixed
}

void TestRestSigning::signedNonce() {
    // Accepts zero or up to ten digits without a leading zero. A padded nonce would fail here, and
    // the clock chosen below makes short nonces certain.
    static const QRegularExpression decimal(QStringLiteral("^(0|[1-9][0-9]{0,9})$"));
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    m_fx->timing.setNow(1'700'000'000'000); // a nonce of at most five digits
    for (int i = 0; i < 20; ++i) {
        const QMap<QString, QString> data = AppHashingCryptography::getExtraHashedData();
        // QMap returns its keys sorted, so this also proves that there are no further entries. The
        // keys are used as header names in the portal test, so their spelling matters.
        QCOMPARE(data.keys(), QStringList({"hash", "noune"}));
        QVERIFY2(decimal.match(data["noune"]).hasMatch(), qPrintable(data["noune"]));
        QVERIFY(hex.match(data["hash"]).hasMatch());
        // Recomputes the digest from the nonce's text, which shows that both values of a map
        // belong to the same draw.
        QCOMPARE(data["hash"],
                 AppHashingCryptography::convertToHMACSHA256(data["noune"].toLongLong()));
    }
}

// The portal's media route checks the same signature with the shared key.
void TestRestSigning::signedNonceAcceptedByPortal() {
    QVERIFY(m_fx->start());
    const QString token = m_fx->signIn();
    AppSettings::instance().setHmacKey(QString::fromLatin1(LocalPortal::defaultHmacKey()));
    QNetworkAccessManager manager;
    // Requests the first 16 bytes of a video with a plain QNetworkAccessManager, adding the map's
    // entries as headers. It returns the HTTP status, or -1 if the reply has not finished within
    // 20 seconds, a value neither expectation below accepts.
    const auto fetch = [&](const QMap<QString, QString>& signature) {
        QNetworkRequest request(QUrl(m_fx->address("/media/lectures/lecture-360p.mp4")));
        request.setRawHeader("authorization", "Bearer " + token.toUtf8());
        request.setRawHeader("range", "bytes=0-15");
        for (auto it = signature.begin(); it != signature.end(); ++it) {
            request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
        }
        QNetworkReply* reply = manager.get(request);
        const bool finished = QTest::qWaitFor([reply]() { return reply->isFinished(); }, 20000);
        const int status =
            finished ? reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : -1;
        reply->deleteLater();
        return status;
    };
    const QMap<QString, QString> good = AppHashingCryptography::getExtraHashedData();
    QMap<QString, QString> bad = good;
    // Keeps the nonce but signs its successor. The digest is well formed and made with the right
    // key, so the 403 can only come from its not matching the nonce.
    bad["hash"] = AppHashingCryptography::convertToHMACSHA256(good["noune"].toLongLong() + 1);
    int status = fetch(good);
    QVERIFY2(status == 206 || status == 200, qPrintable(QString::number(status)));
    QCOMPARE(fetch(bad), 403);
}

QEMI_TEST_MAIN(TestRestSigning)
#include "test_rest_signing.moc"
