#include "app/common/util/app_settings.h"
#include "app/platform/installer_launcher.h"
#include "app/platform/update_signature.h"
#include "app/platform/updater.h"
#include "local_portal.h"
#include "scripted_server.h"
#include "test_environment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <memory>

#include <openssl/evp.h>

using namespace qemi;

namespace {

QByteArray feedOffering(const QString& url) {
    return "<?xml version=\"1.0\"?>\n<rss version=\"2.0\"><channel><item><title>99.0.0</title>"
           "<enclosure url=\"" +
           url.toUtf8() + "\" version=\"99.0.0\"/></item></channel></rss>\n";
}

// A fresh Ed25519 key pair: the public key (base64) and a signer of bytes (base64 signature).
struct SigningKey {
    QByteArray publicKey;
    std::shared_ptr<EVP_PKEY> key;
    SigningKey() {
        EVP_PKEY* made = nullptr;
        EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
        EVP_PKEY_keygen_init(ctx);
        EVP_PKEY_keygen(ctx, &made);
        EVP_PKEY_CTX_free(ctx);
        key.reset(made, &EVP_PKEY_free);
        unsigned char raw[32];
        size_t size = sizeof(raw);
        EVP_PKEY_get_raw_public_key(made, raw, &size);
        publicKey = QByteArray(reinterpret_cast<const char*>(raw), int(size)).toBase64();
    }
    QByteArray sign(const QByteArray& data) const {
        EVP_MD_CTX* ctx = EVP_MD_CTX_new();
        EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key.get());
        unsigned char signature[64];
        size_t size = sizeof(signature);
        EVP_DigestSign(ctx, signature, &size,
                       reinterpret_cast<const unsigned char*>(data.constData()), data.size());
        EVP_MD_CTX_free(ctx);
        return QByteArray(reinterpret_cast<const char*>(signature), int(size)).toBase64();
    }
};

QByteArray signedFeed(const QString& url, const QByteArray& signature) {
    const QByteArray attribute =
        signature.isNull() ? QByteArray() : " sparkle:edSignature=\"" + signature + "\"";
    return "<?xml version=\"1.0\"?>\n<rss version=\"2.0\" "
           "xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\"><channel>"
           "<item><title>99.0.0</title><enclosure url=\"" +
           url.toUtf8() + "\" sparkle:version=\"99.0.0\"" + attribute +
           "/></item></channel></rss>\n";
}

} // namespace

// The update check reads its feed, and offers its download, only at addresses the request policy
// accepts: https, or plain http to a loopback host.
class TestUpdater : public QObject {
    Q_OBJECT
    LocalPortal m_portal;
    const QString m_feedPath = QStringLiteral("/appUpdateFile/window/appcast.xml");

private slots:
    void initTestCase() {
        QVERIFY(m_portal.listen());
        AppSettings::instance().setPortalUrl(m_portal.baseUrl().toString());
    }

    void offersOnlyASafeDownload_data() {
        QTest::addColumn<QString>("download");
        QTest::addColumn<bool>("offered");
        QTest::newRow("https") << "https://downloads.example/qemi-setup.exe" << true;
        QTest::newRow("http to a loopback host") << "http://127.0.0.1:1/qemi-setup.exe" << true;
        QTest::newRow("plain http to a remote host")
            << "http://downloads.example/qemi-setup.exe" << false;
        QTest::newRow("a local file") << "file:///tmp/qemi-setup.exe" << false;
        QTest::newRow("another scheme") << "ftp://downloads.example/qemi-setup.exe" << false;
        QTest::newRow("a script") << "javascript:alert(1)" << false;
    }
    void offersOnlyASafeDownload() {
        QFETCH(QString, download);
        QFETCH(bool, offered);
        m_portal.setFault(m_feedPath,
                          Fault::replaceBody(feedOffering(download), "application/xml"));
        Updater& updater = Updater::instance();
        updater.setFeedUrl(QUrl(m_portal.baseUrl().toString() + m_feedPath));
        QSignalSpy available(&updater, &Updater::updateAvailable);
        QSignalSpy finished(&updater, &Updater::checkFinished);
        if (!offered) {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("offers a download"));
        }
        updater.checkForUpdatesInBackground();
        QVERIFY(finished.wait(10000));
        QCOMPARE(available.size(), offered ? 1 : 0);
        if (offered) {
            QCOMPARE(updater.downloadUrl(), QUrl(download));
        }
        QCOMPARE(m_portal.requests(m_feedPath).size(), 1);
        m_portal.clearFaults();
        m_portal.clearRequests();
    }

    // With a public key in the settings the installer is kept only when the feed's Ed25519
    // signature of it verifies; otherwise it is deleted with its folder and the dialog says
    // why. Without a key nothing is checked.
    void installerSignature_data() {
        QTest::addColumn<bool>("withKey");
        QTest::addColumn<QString>("signature"); // "good", "other bytes", "garbage", "none"
        QTest::addColumn<bool>("kept");
        QTest::newRow("signed and verified") << true << "good" << true;
        QTest::newRow("unsigned") << true << "none" << false;
        QTest::newRow("signature of other bytes") << true << "other bytes" << false;
        QTest::newRow("not a signature") << true << "garbage" << false;
        QTest::newRow("no key configured, unsigned") << false << "none" << true;
    }
    void installerSignature() {
        QFETCH(bool, withKey);
        QFETCH(QString, signature);
        QFETCH(bool, kept);
        const QByteArray installer = "MZ a signed stand-in installer";
        const SigningKey key;
        const QByteArray sig = signature == "good"          ? key.sign(installer)
                               : signature == "other bytes" ? key.sign("MZ another installer")
                               : signature == "garbage"     ? QByteArray("bm90IGEgc2lnbmF0dXJl")
                                                            : QByteArray();
        test::ScriptedServer server;
        QVERIFY(server.listen());
        server.answer("/qemi-setup-99.0.0.exe", "application/octet-stream", installer);
        server.answer("/appcast.xml", "application/xml",
                      signedFeed(server.baseUrl() + "/qemi-setup-99.0.0.exe", sig));
        AppSettings::instance().setUpdatePublicKey(withKey ? QString::fromLatin1(key.publicKey)
                                                           : QString());
        Updater& updater = Updater::instance();
        updater.setFeedUrl(QUrl(server.baseUrl() + "/appcast.xml"));
        QSignalSpy available(&updater, &Updater::updateAvailable);
        updater.checkForUpdatesInBackground();
        QVERIFY(available.wait(10000));
        if (!kept) {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("the installer is refused"));
        }
        updater.download();
        QTRY_VERIFY(updater.downloadState() == Updater::Saved ||
                    updater.downloadState() == Updater::Failed);
        AppSettings::instance().setUpdatePublicKey({});
        if (kept) {
            QCOMPARE(updater.downloadState(), Updater::Saved);
            QFile saved(updater.savedPath());
            QVERIFY(saved.open(QIODevice::ReadOnly));
            QCOMPARE(saved.readAll(), installer);
            QDir(QFileInfo(updater.savedPath()).absolutePath()).removeRecursively();
        } else {
            QCOMPARE(updater.downloadState(), Updater::Failed);
            QCOMPARE(updater.failureText(), QString::fromLatin1(Updater::kNotVerified));
            QVERIFY(updater.savedPath().isEmpty());
            const QStringList left = QDir::temp().entryList({"qemi-update-*"}, QDir::Dirs);
            for (const QString& folder : left) {
                QVERIFY2(!QFile::exists(QDir::temp().filePath(folder + "/qemi-setup-99.0.0.exe")),
                         qPrintable(folder));
            }
        }
    }

    // Where installers are started (Windows), only a program or a package is taken; the mark
    // of the web names the Internet zone and the address without credentials.
    void installerChecks_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("takenWhereStarted");
        QTest::newRow("exe") << "qemi-setup.exe" << true;
        QTest::newRow("msi in capitals") << "QEMI-SETUP.MSI" << true;
        QTest::newRow("script") << "qemi-setup.bat" << false;
        QTest::newRow("shortcut") << "qemi-setup.url" << false;
        QTest::newRow("double extension") << "qemi-setup.exe.js" << false;
        QTest::newRow("no extension") << "qemi-setup" << false;
    }
    void installerChecks() {
        QFETCH(QString, name);
        QFETCH(bool, takenWhereStarted);
        QCOMPARE(InstallerLauncher::accepts(name, true), takenWhereStarted);
        QVERIFY(InstallerLauncher::accepts(name, false)); // nothing is opened elsewhere
        QCOMPARE(InstallerLauncher::zoneIdentifier(
                     QUrl("https://user:secret@downloads.example/a/qemi-setup.exe?t=1#x")),
                 QByteArray("[ZoneTransfer]\r\nZoneId=3\r\n"
                            "HostUrl=https://downloads.example/a/qemi-setup.exe\r\n"));
    }

    // A feed at an address the policy refuses is not read at all, even when it is there.
    void feedAtARefusedAddressIsNotRead() {
        QTemporaryDir dir;
        QFile feed(dir.filePath("appcast.xml"));
        QVERIFY(feed.open(QIODevice::WriteOnly));
        feed.write(feedOffering("https://downloads.example/qemi-setup.exe"));
        feed.close();
        Updater& updater = Updater::instance();
        updater.setFeedUrl(QUrl::fromLocalFile(feed.fileName()));
        QSignalSpy available(&updater, &Updater::updateAvailable);
        QSignalSpy finished(&updater, &Updater::checkFinished);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^update feed not fetched"));
        updater.checkForUpdatesInBackground();
        QVERIFY(finished.wait(10000));
        QCOMPARE(available.size(), 0);
    }
};

QEMI_TEST_MAIN(TestUpdater)
#include "test_updater.moc"
