#include "app/common/session/session.h"
#include "app/platform/file_dialog_choice.h"
#include "app/platform/file_picker.h"
#include "qml_imports.h"
#include "test_environment.h"
#include "test_files.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

using namespace qemi;

Q_DECLARE_METATYPE(qemi::FileDialogKind)
using Purpose = FilePicker::Purpose;

namespace {

// The desktop portal's file chooser as the session bus shows it: its version, nothing more.
class PortalFileChooser : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.FileChooser")
    Q_PROPERTY(uint version READ version)
public:
    uint version() const { return 3; }
};

// A session bus of the test's own (dbus-daemon), stopped with the test.
class PrivateBus {
public:
    ~PrivateBus() {
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.kill();
            m_daemon.waitForFinished();
        }
    }
    // The bus's address, or empty when no bus could be started.
    QString start() {
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"),
                        QStringLiteral("--print-address")});
        if (!m_daemon.waitForReadyRead(10000)) {
            return {};
        }
        return QString::fromUtf8(m_daemon.readLine()).trimmed();
    }

private:
    QProcess m_daemon;
};

} // namespace

// The file picker: where its dialog opens, a dialog that cannot load, and which chooser the
// desktop gets.
class TestFilePicker : public QObject {
    Q_OBJECT

    QString m_documents;

    static FilePicker& pickerIn(QQmlEngine& engine) {
        return *FilePicker::create(&engine, nullptr);
    }

private slots:
    void init() {
        Session::instance().end();
        m_documents = QDir::homePath() + QStringLiteral("/Documents");
        QDir(m_documents).removeRecursively();
    }

    // Qt Quick's dialog loads QML modules when it first opens; where one is missing the question
    // is dropped with the toast's text instead of opening a dialog that would end the program.
    // (First: once a module has loaded in a process, every engine of it finds the module.)
    void aDialogThatCannotLoadIsNotOpened() {
        QTemporaryDir imports;
        QQmlEngine engine;
        engine.setImportPathList(test::importPathsWithout(
            engine.importPathList(), QStringLiteral("Qt/labs/folderlistmodel"), imports.path()));
        FilePicker& picker = pickerIn(engine);
        QSignalSpy asked(&picker, &FilePicker::requested);
        QSignalSpy unavailable(&picker, &FilePicker::unavailable);
        QObject asker;
        bool answered = false;
        picker.pick(Purpose::MessageAttachment, QStringLiteral("Choose a file to send"), &asker,
                    [&](const std::optional<QString>&) { answered = true; });
        QCOMPARE(asked.size(), 0);
        QCOMPARE(unavailable.size(), 1);
        QCOMPARE(unavailable.at(0).at(0).toString(),
                 QString("The file chooser could not be opened."));
        picker.cancel(); // a late answer reaches nobody
        QVERIFY(!answered);

        // With every module there (as the bootstrap installs them) the dialog opens.
        QQmlEngine complete;
        FilePicker& ready = pickerIn(complete);
        ready.pick(Purpose::MessageAttachment, QStringLiteral("Choose a file to send"), &asker,
                   [](const std::optional<QString>&) {});
        QCOMPARE(asked.size(), 1);
        QCOMPARE(unavailable.size(), 1);
        ready.cancel();
    }

    // The folder last chosen from for that purpose in this session, else Documents, else the
    // home folder; never the working directory.
    void opensWhereTheStudentKeepsFiles() {
        QQmlEngine engine;
        FilePicker& picker = pickerIn(engine);
        const QString home = QDir::homePath();
        QVERIFY(QDir::currentPath() != home);
        QCOMPARE(picker.folderFor(Purpose::HandIn), home); // no Documents folder
        QVERIFY(QDir().mkpath(m_documents));
        QCOMPARE(picker.folderFor(Purpose::HandIn), m_documents);

        const QString week = home + QStringLiteral("/Courses/Week 3");
        QVERIFY(QDir().mkpath(week));
        const QString essay = test::writeFile(week + QStringLiteral("/essay.pdf"), "%PDF-1.4");
        QObject asker;
        std::optional<QString> answered;
        QSignalSpy asked(&picker, &FilePicker::requested);
        picker.pick(Purpose::HandIn, QStringLiteral("Choose the file to hand in"), &asker,
                    [&](const std::optional<QString>& path) { answered = path; });
        QCOMPARE(asked.size(), 1);
        QCOMPARE(picker.folder(), QUrl::fromLocalFile(m_documents));
        picker.choose(QUrl::fromLocalFile(essay));
        QCOMPARE(answered, std::optional<QString>(essay));
        QCOMPARE(picker.folderFor(Purpose::HandIn), week);
        // Each purpose keeps its own.
        QCOMPARE(picker.folderFor(Purpose::MessageAttachment), m_documents);

        // A cancelled question moves nothing.
        picker.pick(Purpose::HandIn, QStringLiteral("Choose the file to hand in"), &asker,
                    [](const std::optional<QString>&) {});
        QCOMPARE(picker.folder(), QUrl::fromLocalFile(week));
        picker.cancel();
        QCOMPARE(picker.folderFor(Purpose::HandIn), week);

        // A folder that went away, and the session's end: Documents again.
        QVERIFY(QDir(home + QStringLiteral("/Courses")).removeRecursively());
        QCOMPARE(picker.folderFor(Purpose::HandIn), m_documents);
        QVERIFY(QDir().mkpath(week));
        Session::instance().end();
        QCOMPARE(picker.folderFor(Purpose::HandIn), m_documents);
    }

    void choice_data() {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("theme");
        QTest::addColumn<bool>("portalAnswers");
        QTest::addColumn<FileDialogKind>("expected");
        QTest::newRow("the portal answers") << ""
                                            << "" << true << FileDialogKind::DesktopPortal;
        QTest::newRow("no portal") << "auto"
                                   << "" << false << FileDialogKind::QtQuick;
        QTest::newRow("a theme the environment chose")
            << ""
            << "gtk3" << true << FileDialogKind::PlatformTheme;
        QTest::newRow("the portal theme named")
            << ""
            << "xdgdesktopportal" << false << FileDialogKind::DesktopPortal;
        QTest::newRow("Qt Quick's asked for") << "quick"
                                              << "" << true << FileDialogKind::QtQuick;
        QTest::newRow("the portal asked for") << "portal"
                                              << "" << false << FileDialogKind::DesktopPortal;
    }
    void choice() {
        QFETCH(QString, setting);
        QFETCH(QString, theme);
        QFETCH(bool, portalAnswers);
        QFETCH(FileDialogKind, expected);
        QCOMPARE(chooseFileDialog(setting, theme, portalAnswers), expected);
    }

    // The portal is found by asking its file chooser on the session bus; a bus without it, or
    // no bus, answers at once.
    void portalOnTheSessionBus() {
        QCOMPARE(desktopPortalFileChooserOn(QDBusConnection(QStringLiteral("none"))), false);
        PrivateBus bus;
        const QString address = bus.start();
        if (address.isEmpty()) {
            QSKIP("dbus-daemon could not start");
        }
        QDBusConnection student = QDBusConnection::connectToBus(address, QStringLiteral("student"));
        QVERIFY(student.isConnected());
        QVERIFY(!desktopPortalFileChooserOn(student));

        // The desktop answers from a thread of its own, as another process would while the
        // student's side waits for the answer.
        QThread desktopThread;
        auto* chooser = new PortalFileChooser;
        chooser->moveToThread(&desktopThread);
        connect(&desktopThread, &QThread::finished, chooser, &QObject::deleteLater);
        desktopThread.start();
        QDBusConnection desktop = QDBusConnection::connectToBus(address, QStringLiteral("desktop"));
        QVERIFY(desktop.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), chooser,
                                       QDBusConnection::ExportAllProperties));
        QVERIFY(desktop.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
        const bool found = desktopPortalFileChooserOn(student);
        desktop.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
        desktopThread.quit();
        desktopThread.wait();
        QVERIFY(found);
        QDBusConnection::disconnectFromBus(QStringLiteral("student"));
        QDBusConnection::disconnectFromBus(QStringLiteral("desktop"));
    }
};

QEMI_TEST_MAIN(TestFilePicker)
#include "test_file_picker.moc"
