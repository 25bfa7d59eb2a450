#include "app/common/util/app_settings.h"
#include "app/platform/updater.h"
#include "local_portal.h"
#include "test_environment.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace qemi;

namespace {

QByteArray feedOffering(const QString& url) {
    return "<?xml version=\"1.0\"?>\n<rss version=\"2.0\"><channel><item><title>99.0.0</title>"
           "<enclosure url=\"" +
           url.toUtf8() + "\" version=\"99.0.0\"/></item></channel></rss>\n";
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
