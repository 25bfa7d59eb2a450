/*
 * Opens a saved file in its default program or shows it in the file manager, by means picked per
 * platform at build time. Each request goes to the backend that current() returns: the one in
 * g_backend when set, otherwise the single SystemDesktop that system() holds. When the file
 * manager cannot be asked to select the file, openFolderOf() opens just the folder that contains
 * it.
 */
#include "app/platform/desktop_files.h"

#include "app/platform/platform_logging.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#if defined(Q_OS_WIN)
#include <QProcess>
#elif defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#endif

namespace qemi {

namespace {

// absolutePath() leaves out the file name, so /home/a/report.pdf opens /home/a. A relative path is
// resolved against the working directory first.
bool openFolderOf(const QString& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

class SystemDesktop : public DesktopFiles::Backend {
public:
    bool open(const QString& path) override {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }

    void showInFolder(const QString& path) override {
#if defined(Q_OS_WIN)
        // Unverified: Explorer opens the folder with the file selected. Its "/select," takes the
        // path in its own quoting, so the command line is written as it is.
        QProcess explorer;
        explorer.setProgram(QStringLiteral("explorer.exe"));
        // Explorer wants backslashes, hence toNativeSeparators(): C:/Docs/a b.pdf becomes
        // /select,"C:\Docs\a b.pdf".
        explorer.setNativeArguments(
            QStringLiteral("/select,\"%1\"")
                .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())));
        if (!explorer.startDetached()) {
            qCWarning(lcDesktop) << "Explorer could not be started; opening the folder";
            openFolderOf(path);
        }
#elif defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
        // The file manager's own interface (D-Bus starts it when it is installed but not
        // running); without an answer, the folder opens as any folder does.
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) {
            openFolderOf(path);
            return;
        }
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.FileManager1"),
            QStringLiteral("/org/freedesktop/FileManager1"),
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
        const QString uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString();
        // ShowItems takes a list of URIs and then a startup id string; the order and types here
        // must match that signature.
        call << QStringList{uri} << QString();
        // The call returns at once. The watcher has no parent, so the deleteLater() in its own
        // handler is what frees it, and the lambda keeps its own copy of path for the fallback.
        auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                         [path](QDBusPendingCallWatcher* w) {
                             w->deleteLater();
                             if (w->isError()) {
                                 qCDebug(lcDesktop)
                                     << "no file manager answered ShowItems:" << w->error().name()
                                     << "; opening the folder";
                                 openFolderOf(path);
                             }
                         });
#else
        openFolderOf(path);
#endif
    }
};

DesktopFiles::Backend* g_backend = nullptr;

} // namespace

DesktopFiles::Backend& DesktopFiles::system() {
    static SystemDesktop desktop;
    return desktop;
}

DesktopFiles::Backend& DesktopFiles::current() {
    return g_backend ? *g_backend : system();
}

// Only the pointer is stored, so the backend has to stay alive until another install() replaces
// it.
void DesktopFiles::install(Backend* backend) {
    g_backend = backend;
}

} // namespace qemi
