#include "app/core/registry.h"
#include "app/my_app.h"
#include "app/platform/file_dialog_choice.h"
#include "app/platform/file_picker.h"
#include "app/platform/platform_setup.h"
#include "test_environment.h"
#include "test_files.h"
#include "test_waits.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDir>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>
#include <csignal>
#include <sys/prctl.h>

using namespace qemi;

namespace {

constexpr char kPortalPath[] = "/org/freedesktop/portal/desktop";

// The desktop portal's file chooser, in a process of its own on the test's session bus: it
// prints each question it is asked ("OpenFile", the title, the folder to open in) and answers
// with the file named when it started.
class PortalStandIn : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.FileChooser")
    Q_PROPERTY(uint version READ version)
public:
    PortalStandIn(QDBusConnection bus, QString answer) : m_bus(bus), m_answer(std::move(answer)) {}
    uint version() const {
        std::printf("version\n");
        std::fflush(stdout);
        return 3;
    }

public slots:
    QDBusObjectPath OpenFile(const QString& parentWindow, const QString& title,
                             const QVariantMap& options) {
        Q_UNUSED(parentWindow)
        const QByteArray folder = options.value("current_folder").toByteArray();
        std::printf("OpenFile\t%s\t%s\n", qPrintable(title), folder.constData());
        std::fflush(stdout);
        const QString token = options.value("handle_token", "t").toString();
        const QString handle = QString("%1/request/%2/%3")
                                   .arg(QLatin1String(kPortalPath),
                                        message().service().mid(1).replace('.', '_'), token);
        // The asker subscribes to the request's response once it has the handle: the response
        // is sent until it has been heard (the asker takes the first and ignores the rest).
        auto* again = new QTimer(this);
        connect(again, &QTimer::timeout, this, [this, handle] {
            QDBusMessage response =
                QDBusMessage::createSignal(handle, "org.freedesktop.portal.Request", "Response");
            response << 0u
                     << QVariantMap{
                            {"uris", QStringList{QUrl::fromLocalFile(m_answer).toString()}}};
            m_bus.send(response);
        });
        again->start(100);
        return QDBusObjectPath(handle);
    }

private:
    QDBusConnection m_bus;
    QString m_answer;
};

int runPortalStandIn(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::connectToBus(QString::fromLocal8Bit(argv[2]), "portal");
    PortalStandIn portal(bus, QString::fromLocal8Bit(argv[3]));
    if (!bus.registerObject(kPortalPath, &portal,
                            QDBusConnection::ExportAllSlots |
                                QDBusConnection::ExportAllProperties) ||
        !bus.registerService("org.freedesktop.portal.Desktop")) {
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}

QProcess* g_bus = nullptr;
QProcess* g_portal = nullptr;
QString g_answer;

} // namespace

// On a desktop whose XDG portal offers a file chooser, the program asks for files through it
// (Qt's portal theme): the portal is asked with the question's title and the folder to open in,
// and the file it answers reaches the feature that asked.
class TestFileDialogPortal : public QObject {
    Q_OBJECT

    // The stand-in's next line (it started before the event loop existed: read by waiting).
    static QString nextLine() {
        if (!g_portal->canReadLine() && !g_portal->waitForReadyRead(20000)) {
            return {};
        }
        return QString::fromUtf8(g_portal->readLine()).chopped(1);
    }

private slots:
    void theDesktopChooserAnswers() {
        QCOMPARE(fileDialogKind(), FileDialogKind::DesktopPortal);
        QVERIFY(g_portal->state() == QProcess::Running);

        // The program's own question for the portal, then Qt's portal theme's, as the
        // application object was made. The theme uses the portal once it has taken in the
        // answer; a dialog opened before then (it can happen in the first moments after start)
        // is Qt Quick's own and stays so: that window is closed and a new one asks again.
        QCOMPARE(nextLine(), QString("version"));
        QCOMPARE(nextLine(), QString("version"));
        QObject asker;
        std::optional<QString> answered;
        for (int attempt = 0; attempt < 5 && !answered; ++attempt) {
            MyApp app(nullptr, std::nullopt);
            app.start();
            auto* window = qobject_cast<QQuickWindow*>(app.engine()->rootObjects().value(0));
            QVERIFY(window);
            QVERIFY(test::waitForFrameBuilt(app));
            FilePicker::instance().pick(
                FilePicker::Purpose::HandIn, "Choose the file to hand in", &asker,
                [&](const std::optional<QString>& path) { answered = path; });
            QTRY_VERIFY_WITH_TIMEOUT(
                answered || !test::findItems(window, "fileDialogListView", true).isEmpty(), 20000);
            if (!answered) {
                FilePicker::instance().cancel();
            }
        }
        QVERIFY(answered.has_value());
        QCOMPARE(*answered, g_answer);
        QString line;
        while ((line = nextLine()) == "version") {
        }
        const QStringList asked = line.split('\t');
        // (Qt 6.4 tells the portal a folder to open in only when saving: the desktop's chooser
        // opens files where the desktop decides.)
        QCOMPARE(asked.mid(0, 2), (QStringList{"OpenFile", "Choose the file to hand in"}));
    }
};

QEMI_IMPORT_QML_MODULES
int main(int argc, char* argv[]) {
    if (argc == 4 && qstrcmp(argv[1], "--portal-stand-in") == 0) {
        return runPortalStandIn(argc, argv);
    }
    qemi::test::isolateUserFolders();
    qemi::test::keepGraphicsDriverLoaded();
    // A session bus of the test's own, with the stand-in portal on it, before the program
    // chooses its file dialog.
    // Both helpers end with the test, however it ends.
    const auto endWithTheTest = [] { prctl(PR_SET_PDEATHSIG, SIGTERM); };
    QProcess bus;
    bus.setChildProcessModifier(endWithTheTest);
    bus.start("dbus-daemon", {"--session", "--nofork", "--print-address"});
    if (!bus.waitForReadyRead(10000)) {
        qCritical("dbus-daemon could not start");
        return 1;
    }
    const QByteArray address = bus.readLine().trimmed();
    g_answer = qemi::test::writeFile(qemi::test::userFolder() + "/essay.pdf", "%PDF-1.4");
    QProcess portal;
    portal.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    portal.setChildProcessModifier(endWithTheTest);
    portal.start(QString::fromLocal8Bit(argv[0]),
                 {"--portal-stand-in", QString::fromUtf8(address), g_answer});
    if (!portal.waitForReadyRead(10000) || portal.readLine().trimmed() != "ready") {
        qCritical("the stand-in portal did not start");
        return 1;
    }
    g_bus = &bus;
    g_portal = &portal;
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    qunsetenv("QT_QPA_PLATFORMTHEME");
    qunsetenv("QEMI_FILE_DIALOG");
    qemi::prepareGuiPlatform();
    int result = 0;
    {
        QGuiApplication app(argc, argv);
        qemi::configureApplication();
        QTEST_SET_MAIN_SOURCE_PATH
        TestFileDialogPortal tc;
        result = QTest::qExec(&tc, argc, argv);
    }
    portal.kill();
    portal.waitForFinished();
    bus.kill();
    bus.waitForFinished();
    return result;
}

#include "test_file_dialog_portal.moc"
