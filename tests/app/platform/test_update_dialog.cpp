#include "app/common/download/save_rule.h"
#include "app/common/util/app_settings.h"
#include "app/core/manual_timing.h"
#include "app/my_app.h"
#include "app/platform/platform_setup.h"
#include "app/platform/updater.h"
#include "local_portal.h"
#include "quick_items.h"
#include "scripted_server.h"
#include "test_environment.h"
#include "test_waits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>

using namespace qemi;
using qemi::test::ScriptedServer;

namespace {

QByteArray feedOffering(const QString& version, const QString& url, const QString& notes = {}) {
    QByteArray item = "<item><title>Version " + version.toUtf8() + "</title>";
    if (!notes.isEmpty()) {
        item += "<description><![CDATA[" + notes.toUtf8() + "]]></description>";
    }
    item += "<enclosure url=\"" + url.toUtf8() + "\" sparkle:version=\"" + version.toUtf8() +
            "\" length=\"0\" type=\"application/octet-stream\"/></item>";
    return "<?xml version=\"1.0\"?>\n<rss version=\"2.0\" "
           "xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\"><channel>"
           "<description>Updates of the QEMI desktop client.</description>" +
           item + "</channel></rss>\n";
}

QRectF sceneRect(QQuickItem* item) {
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

} // namespace

// The update dialog in the real window: a card like the program's other dialogs, offered only
// for a newer version, and a download that saves the installer by the save rule.
class TestUpdateDialog : public QObject {
    Q_OBJECT
    LocalPortal m_portal;
    std::unique_ptr<MyApp> m_app;
    QQuickWindow* m_window = nullptr;
    const QString m_feedPath = QStringLiteral("/appUpdateFile/window/appcast.xml");

    QObject* dialog() const { return m_window->findChild<QObject*>("updateDialog"); }
    bool dialogVisible() const { return dialog() && dialog()->property("visible").toBool(); }
    QQuickItem* item(const QString& name) const {
        const QList<QQuickItem*> found = test::findItems(m_window, name, true);
        return found.isEmpty() ? nullptr : found.first();
    }
    QString installerUrl(const QString& version) const {
        return m_portal.baseUrl().toString() + "/appUpdateFile/window/qemi-setup-" + version +
               ".exe";
    }
    // Lets the feed offer a version and runs the start-up's background check.
    void check(const QByteArray& feed) {
        m_portal.setFault(m_feedPath, Fault::replaceBody(feed, "application/xml"));
        QSignalSpy finished(&Updater::instance(), &Updater::checkFinished);
        Updater::instance().checkForUpdatesInBackground();
        QVERIFY(finished.wait(10000));
    }
    void closeDialog() {
        if (dialog()) {
            QMetaObject::invokeMethod(dialog(), "close");
            QTRY_VERIFY(!dialogVisible());
        }
    }

private slots:
    void initTestCase() {
        configureApplication();
        QVERIFY(m_portal.listen());
        AppSettings::instance().setPortalUrl(m_portal.baseUrl().toString());
        Updater::instance().setFeedUrl(QUrl(m_portal.baseUrl().toString() + m_feedPath));
        m_app = std::make_unique<MyApp>(nullptr, std::nullopt);
        m_app->start();
        m_window = qobject_cast<QQuickWindow*>(m_app->engine()->rootObjects().value(0));
        QVERIFY(m_window);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        QVERIFY(test::waitForFrameBuilt(*m_app));
    }
    void cleanupTestCase() {
        m_app.reset();
        Timing::install(nullptr);
    }

    // The portal's own feed offers the version the program already is: nothing shows.
    void aFeedThatIsNotNewerShowsNothing() {
        QCOMPARE(QCoreApplication::applicationVersion(), QString(QEMI_VERSION));
        QSignalSpy available(&Updater::instance(), &Updater::updateAvailable);
        check(feedOffering(QEMI_VERSION, installerUrl(QEMI_VERSION)));
        check(feedOffering("0.9.0", installerUrl("0.9.0")));
        QCOMPARE(available.size(), 0);
        QVERIFY(!dialogVisible());
    }

    // At every width the message wraps at the card's width: whole words on a few lines, above
    // the buttons, which sit in one row inside the card.
    void cardWrapsItsTextAtItsWidth_data() {
        QTest::addColumn<int>("width");
        QTest::newRow("1280") << 1280;
        QTest::newRow("500") << 500;
        QTest::newRow("the narrowest window") << 360;
    }
    void cardWrapsItsTextAtItsWidth() {
        QFETCH(int, width);
        QVERIFY(test::resizeWindow(m_window, width, 800));
        if (!dialogVisible()) {
            check(feedOffering("99.0.0", installerUrl("99.0.0"),
                               "<ul><li>Course notes open faster.</li>"
                               "<li>The sidebar scrolls.</li></ul>"));
        }
        QTRY_VERIFY(dialogVisible());
        QVERIFY(test::waitForFrame(m_window));
        QVERIFY(test::waitForFrame(m_window));
        QQuickItem* message = item("dialogMessage");
        QQuickItem* confirm = item("confirmButton");
        QQuickItem* cancel = item("cancelButton");
        QQuickItem* notes = item("releaseNotes");
        QVERIFY(message && confirm && cancel && notes);
        QCOMPARE(message->property("text").toString(),
                 QString("QEMI 99.0.0 is available. Download it now?"));
        QCOMPARE(confirm->property("text").toString(), QString("Download"));

        auto* popupItem =
            qobject_cast<QQuickItem*>(dialog()->property("background").value<QObject*>());
        QVERIFY(popupItem);
        const QRectF card = sceneRect(popupItem);
        QVERIFY2(card.width() >= 280 && card.width() <= 400,
                 qPrintable(QString::number(card.width())));
        QVERIFY(card.left() >= 0 && card.right() <= width);

        const QRectF text = sceneRect(message);
        QVERIFY(card.contains(text));
        QVERIFY(text.width() >= card.width() - 2 * 24 - 1);
        // No word is wider than the line, so none is broken; the message takes a few lines.
        const QFontMetricsF metrics(message->property("font").value<QFont>());
        const QStringList words = message->property("text").toString().split(' ');
        for (const QString& word : words) {
            QVERIFY2(metrics.horizontalAdvance(word) < text.width(), qPrintable(word));
        }
        QVERIFY(message->property("lineCount").toInt() <= 3);

        // Release notes, then the buttons: nothing overlaps them, and they share one row.
        const QRectF notesRect = sceneRect(notes);
        QVERIFY(notes->height() > 0);
        QVERIFY(notesRect.top() >= text.bottom());
        const QRectF confirmRect = sceneRect(confirm);
        const QRectF cancelRect = sceneRect(cancel);
        QVERIFY(text.bottom() <= confirmRect.top());
        QVERIFY(notesRect.bottom() <= confirmRect.top());
        QCOMPARE(confirmRect.center().y(), cancelRect.center().y());
        QVERIFY(cancelRect.right() <= confirmRect.left());
        QVERIFY(card.contains(confirmRect) && card.contains(cancelRect));
        QVERIFY(Updater::instance().releaseNotes().contains(
            QString::fromUtf8("\u2022 The sidebar scrolls.")));
        test::saveScreenshot(m_window, "update-dialog-" + QString::number(width));
    }

    // "Download" saves the feed's installer into the Documents folder by the save rule, shows
    // its progress and then where the file is; a second download takes the next free name.
    void downloadSavesTheInstallerAndSaysWhere() {
        QVERIFY(test::resizeWindow(m_window, 1280, 800));
        if (!dialogVisible()) {
            check(feedOffering("99.0.0", installerUrl("99.0.0")));
        }
        QTRY_VERIFY(dialogVisible());
        QSignalSpy state(&Updater::instance(), &Updater::downloadStateChanged);
        QSignalSpy progress(&Updater::instance(), &Updater::downloadProgressChanged);
        m_portal.clearRequests();
        test::clickItem(m_window, item("confirmButton"));
        QTRY_COMPARE(Updater::instance().downloadState(), Updater::Saved);
        QCOMPARE(state.size(), 2); // Downloading, then Saved
        QVERIFY(!progress.isEmpty());
        QCOMPARE(Updater::instance().downloadProgress(), 1.0);
        // Into a fresh folder of its own that only this user can enter, never the Documents.
        const QString first = Updater::instance().savedPath();
        const QFileInfo folder(QFileInfo(first).absolutePath());
        QCOMPARE(QFileInfo(first).fileName(), QString("qemi-setup-99.0.0.exe"));
        QVERIFY(folder.fileName().startsWith("qemi-update-"));
        QCOMPARE(folder.absolutePath(), QDir::temp().absolutePath());
        QCOMPARE(folder.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                         QFileDevice::ExeGroup | QFileDevice::ExeOther),
                 QFileDevice::Permissions());
        QVERIFY(
            !QFile::exists(QDir(SaveRule::documentsFolder()).filePath("qemi-setup-99.0.0.exe")));
        QFile saved(first);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(saved.readAll().startsWith("MZ QEMI setup stand-in for qemi-setup-99.0.0.exe"));
        QCOMPARE(m_portal.requests("/appUpdateFile/window/qemi-setup-99.0.0.exe").size(), 1);

        // The dialog stays open and says where the file went; only "Close" is left.
        QVERIFY(dialogVisible());
        QTRY_VERIFY(item("downloadStatus"));
        QCOMPARE(item("downloadStatus")->property("text").toString(),
                 "The installer was saved to " + first);
        QVERIFY(!item("confirmButton"));
        QCOMPARE(item("cancelButton")->property("text").toString(), QString("Close"));
        test::saveScreenshot(m_window, "update-dialog-saved");

        // A second download gets a folder of its own.
        Updater::instance().download();
        QTRY_VERIFY(Updater::instance().savedPath() != first &&
                    !Updater::instance().savedPath().isEmpty());
        QVERIFY(QFile::exists(first));
        QDir(folder.absoluteFilePath()).removeRecursively();
        QDir(QFileInfo(Updater::instance().savedPath()).absolutePath()).removeRecursively();
        closeDialog();
    }

    // An installer whose address leads to plain http on another host is not fetched there: the
    // download fails, nothing is saved, and the dialog offers to try again.
    void aDownloadOverPlainHttpIsRefused() {
        ScriptedServer mirror;
        QVERIFY(mirror.listen());
        mirror.redirect("/qemi-setup-99.0.1.exe", 302,
                        "http://downloads.example/qemi-setup-99.0.1.exe");
        check(feedOffering("99.0.1", mirror.baseUrl() + "/qemi-setup-99.0.1.exe"));
        QTRY_VERIFY(dialogVisible());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("download failed:.*plain http"));
        Updater::instance().download();
        QTRY_COMPARE(Updater::instance().downloadState(), Updater::Failed);
        QCOMPARE(mirror.received().size(), 1);
        QVERIFY(
            !QFile::exists(QDir(SaveRule::documentsFolder()).filePath("qemi-setup-99.0.1.exe")));
        QTRY_VERIFY(item("downloadStatus"));
        QVERIFY(
            item("downloadStatus")->property("text").toString().startsWith("The download failed"));
        QCOMPARE(item("confirmButton")->property("text").toString(), QString("Try again"));
        closeDialog();
    }
};

QEMI_TEST_MAIN(TestUpdateDialog)
#include "test_update_dialog.moc"
