#include "app/common/download/save_rule.h"
#include "app/modules/documents/controllers/certificate_controller.h"
#include "app/modules/home/controllers/static/sidebar_menu.h"
#include "app/modules/widgets/network_image.h"
#include "home_window.h"
#include "test_files.h"
#include "test_waits.h"
#include "window_test.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QPrintDialog>
#include <QPrinter>
#include <QSignalSpy>
#include <QStandardPaths>

using namespace qemi;

namespace {

constexpr int kCertificate = 8;

// A file manager on the test's private session bus: what the desktop's own answers to
// org.freedesktop.FileManager1.ShowItems.
class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    QStringList shown;
public slots:
    void ShowItems(const QStringList& uris, const QString& startupId) {
        Q_UNUSED(startupId);
        shown << uris;
    }
};

// The student's default program for pictures and folders, as the desktop's settings name it:
// it writes what it was asked to open into a file the test reads.
QString installRecordingProgram() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString opened = QDir(data).filePath("opened.txt");
    QDir().mkpath(data + "/applications");
    QDir().mkpath(config);
    const QString program = QDir(data).filePath("record-open.sh");
    test::writeFile(program, "#!/bin/sh\nprintf '%s' \"$1\" > '" + opened.toUtf8() + "'\n");
    QFile::setPermissions(program,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    test::writeFile(data + "/applications/qemi-test-viewer.desktop",
                    "[Desktop Entry]\nType=Application\nName=Viewer\nExec=" + program.toUtf8() +
                        " %f\nMimeType=image/png;inode/directory;\n");
    test::writeFile(config + "/mimeapps.list",
                    "[Default Applications]\nimage/png=qemi-test-viewer.desktop\n"
                    "inode/directory=qemi-test-viewer.desktop\n");
    return opened;
}

QString readText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// The certificate's "Save" and "Print" and the saved file's toast, used as a student uses them,
// with nothing answering for the platform: the system's print dialog opens over the window, the
// file opens in the desktop's default program (xdg-open and the desktop entry it names), and
// "Show in folder" asks the file manager on the session bus, or opens the folder when none is
// there.
class TestDocumentsJourney : public QObject, protected test::WindowTest {
    Q_OBJECT

    QString m_opened;

    void openCertificate() {
        m_home->updateSidebarMenu(kCertificate, m_home->sidebarMenu().at(kCertificate).toMap());
        QVERIFY(test::waitForPageTransition(m_window, "homeNavigator"));
        QTRY_VERIFY(one("certificateImage"));
        QTRY_COMPARE(one("certificateImage")->property("status").toInt(), int(NetworkImage::Ready));
    }
    QQuickItem* newestToast() const {
        const QList<QQuickItem*> cards = shown("toastCard");
        return cards.value(cards.size() - 1);
    }
    // Saves the certificate from its page; the path written.
    QString save() {
        auto* controller = Registry::instance().find<CertificateController>();
        QSignalSpy saved(controller, &CertificateController::saved);
        click(one("certificateSave"));
        if (saved.isEmpty() && !saved.wait(10000)) {
            return {};
        }
        return saved.first().first().toString();
    }

private slots:
    void initTestCase() {
        m_opened = installRecordingProgram();
        QVERIFY(m_portal.listen());
        QVERIFY(openWindow());
        openCertificate();
    }
    void cleanupTestCase() { m_shell.app.reset(); }
    void init() { QFile::remove(m_opened); }

    // "Print" opens the system's print dialog over the window; closing it prints nothing.
    void printDialog() {
        auto* controller = Registry::instance().find<CertificateController>();
        QSignalSpy printed(controller, &CertificateController::printed);
        click(one("certificatePrint"));
        QPrintDialog* dialog = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())), 20000);
        QTRY_VERIFY(dialog->isVisible());
        QCOMPARE(dialog->printer()->pageLayout().orientation(), QPageLayout::Landscape);
        if (test::screenshotsWanted()) {
            dialog->grab().save(qEnvironmentVariable("QEMI_SCREENSHOT_DIR") +
                                "/certificate-print-dialog.png");
        }
        dialog->reject();
        QVERIFY(!printed.isEmpty() || printed.wait(10000));
        QCOMPARE(printed.first().first().toBool(), false);
    }

    // "Open" on the toast: the desktop's default program for the file gets its path.
    void openInDefaultProgram() {
        const QString path = save();
        QVERIFY(QFile::exists(path));
        QTRY_VERIFY(newestToast() &&
                    newestToast()->property("detail").toString() == QFileInfo(path).fileName());
        click(test::childNamed(newestToast(), "toastAction0"));
        QTRY_COMPARE_WITH_TIMEOUT(readText(m_opened), path, 20000);
    }

    // "Show in folder": the file manager on the session bus is asked to show the file; with no
    // file manager there, the folder opens in the default program for folders.
    void showInFolder() {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) {
            QSKIP("no session bus: run under dbus-run-session (as CTest does)");
        }
        FakeFileManager manager;
        QVERIFY(bus.registerObject("/org/freedesktop/FileManager1", &manager,
                                   QDBusConnection::ExportAllSlots));
        QVERIFY(bus.registerService("org.freedesktop.FileManager1"));
        const QString path = save();
        QTRY_VERIFY(newestToast() &&
                    newestToast()->property("detail").toString() == QFileInfo(path).fileName());
        click(test::childNamed(newestToast(), "toastAction1"));
        QTRY_COMPARE(manager.shown, QStringList{QUrl::fromLocalFile(path).toString()});
        QVERIFY(!QFile::exists(m_opened));

        bus.unregisterService("org.freedesktop.FileManager1");
        bus.unregisterObject("/org/freedesktop/FileManager1");
        const QString second = save();
        QTRY_VERIFY(newestToast() &&
                    newestToast()->property("detail").toString() == QFileInfo(second).fileName());
        click(test::childNamed(newestToast(), "toastAction1"));
        QTRY_COMPARE_WITH_TIMEOUT(readText(m_opened), SaveRule::documentsFolder(), 20000);
        QCOMPARE(manager.shown.size(), 1);
    }
};

// A widget application, as the program is, so that the print dialog can open.
QEMI_IMPORT_QML_MODULES
int main(int argc, char* argv[]) {
    qemi::test::isolateUserFolders();
    qemi::test::keepGraphicsDriverLoaded();
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qemi"));
    QTEST_SET_MAIN_SOURCE_PATH
    TestDocumentsJourney tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "test_documents_journey.moc"
