/*
 * Decides, before the application object exists, which file chooser this run uses, and steers Qt
 * to it through an environment variable and an application attribute. applyFileDialogChoice()
 * collects the setting, the theme and, where needed, the portal's answer, lets chooseFileDialog()
 * decide from these alone, and keeps the result in g_kind. finishFileDialogChoice() has to follow
 * once Qt has loaded its theme. From then on g_kind is only read.
 */
#include "app/platform/file_dialog_choice.h"
#include "app/platform/platform_logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QtGlobal>
#include <utility>

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#define QEMI_HAS_DESKTOP_PORTAL 1
#endif

namespace qemi {

namespace {

constexpr char kPortalTheme[] = "xdgdesktopportal";
// A portal that has to be started first answers within this time, or its chooser is not used.
constexpr int kPortalAnswerMs = 3000;

FileDialogKind g_kind = FileDialogKind::QtQuick;
// True only while QT_QPA_PLATFORMTHEME holds a value written by this program, so that a value the
// user set is not removed when nothing was written.
bool g_themeSetHere = false;

bool isPortalTheme(const QString& theme) {
    return theme.compare(QLatin1String(kPortalTheme), Qt::CaseInsensitive) == 0;
}

#ifdef QEMI_HAS_DESKTOP_PORTAL
// Qt's portal platform theme, a plugin of its own (Debian: qt6-xdgdesktopportal-platformtheme).
bool portalThemeInstalled() {
    // Judged by file name alone, without loading the plugin; a missing directory lists nothing and
    // so counts as not installed.
    const QDir themes(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                      QStringLiteral("/platformthemes"));
    return !themes.entryList({QStringLiteral("*xdgdesktopportal*")}, QDir::Files).isEmpty();
}
#endif

} // namespace

// The order of the tests is the precedence. On Linux, "quick" wins over everything, and "portal"
// wins over a named theme: "portal" with theme "gtk3" gives DesktopPortal. An empty setting with
// "gtk3" gives PlatformTheme even if portalAnswers is true, which counts only when no theme is
// named.
FileDialogKind chooseFileDialog(const QString& setting, const QString& platformTheme,
                                bool portalAnswers) {
    if (setting.compare(QLatin1String("quick"), Qt::CaseInsensitive) == 0) {
        return FileDialogKind::QtQuick;
    }
#ifdef QEMI_HAS_DESKTOP_PORTAL
    if (setting.compare(QLatin1String("portal"), Qt::CaseInsensitive) == 0 ||
        isPortalTheme(platformTheme)) {
        return FileDialogKind::DesktopPortal;
    }
    if (!platformTheme.isEmpty()) {
        return FileDialogKind::PlatformTheme;
    }
    return portalAnswers ? FileDialogKind::DesktopPortal : FileDialogKind::QtQuick;
#else
    Q_UNUSED(platformTheme)
    Q_UNUSED(portalAnswers)
    return FileDialogKind::System;
#endif
}

bool desktopPortalFileChooserOn(const QDBusConnection& bus) {
#ifdef QEMI_HAS_DESKTOP_PORTAL
    if (!bus.isConnected()) {
        return false;
    }
    QDBusMessage question = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"),
        QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    question << QStringLiteral("org.freedesktop.portal.FileChooser") << QStringLiteral("version");
    // Blocks the start of the program for up to 3000 ms. A timeout comes back as an error message,
    // not a reply, and so takes the same branch as a missing portal.
    const QDBusMessage answer = bus.call(question, QDBus::Block, kPortalAnswerMs);
    if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty()) {
        qCDebug(lcFileDialog) << "the desktop portal's file chooser does not answer:"
                              << answer.errorName();
        return false;
    }
    // Properties.Get wraps its value in a D-Bus variant, so it is unwrapped twice: first to
    // QDBusVariant, then to the value inside. Anything that does not convert to a number becomes 0
    // and counts as no chooser.
    return qvariant_cast<QDBusVariant>(answer.arguments().constFirst()).variant().toUInt() > 0;
#else
    Q_UNUSED(bus)
    return false;
#endif
}

void applyFileDialogChoice() {
    const QString setting = qEnvironmentVariable("QEMI_FILE_DIALOG");
    const QString theme = qEnvironmentVariable("QT_QPA_PLATFORMTHEME");
    bool portalAnswers = false;
#ifdef QEMI_HAS_DESKTOP_PORTAL
    // The portal is asked only when neither the setting nor the environment chose, and only when
    // Qt's portal theme is installed to use it.
    const bool automatic = (setting.isEmpty() || setting == QLatin1String("auto")) &&
                           theme.isEmpty() && qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS");
    // The installed check comes first because it is cheap and the question may block. If either
    // fails, portalAnswers stays false and the automatic choice is Qt Quick's dialog.
    if (automatic && portalThemeInstalled()) {
        // A connection of its own, closed again: the program's session-bus connection is made
        // later, once the application object exists.
        const QString name = QStringLiteral("qemi-file-dialog-choice");
        portalAnswers = desktopPortalFileChooserOn(
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, name));
        // The connection object made for the call above is already gone here; removing the name
        // releases the last reference and closes the connection.
        QDBusConnection::disconnectFromBus(name);
    }
#endif
    g_kind = chooseFileDialog(setting, theme, portalAnswers);
    // When the environment already names the portal theme, the variable is left alone and
    // g_themeSetHere stays false, so finishFileDialogChoice() will not remove it.
    if (g_kind == FileDialogKind::DesktopPortal && !isPortalTheme(theme)) {
        qputenv("QT_QPA_PLATFORMTHEME", kPortalTheme);
        g_themeSetHere = true;
    }
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, g_kind == FileDialogKind::QtQuick);
    qCInfo(lcFileDialog).noquote() << "file chooser:" << describeFileDialog(g_kind, theme);
}

void finishFileDialogChoice() {
    // The exchange clears the flag as it reads it, so a second call does nothing.
    if (std::exchange(g_themeSetHere, false)) {
        qunsetenv("QT_QPA_PLATFORMTHEME");
    }
}

void takeInPortalAnswers() {
#ifdef QEMI_HAS_DESKTOP_PORTAL
    if (g_kind == FileDialogKind::DesktopPortal) {
        if (QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface()) {
            // The result is not needed. The call waits for its reply, and that makes the
            // connection read the messages that arrived before it.
            bus->isServiceRegistered(QStringLiteral("org.freedesktop.portal.Desktop"));
        }
    }
#endif
}

FileDialogKind fileDialogKind() {
    return g_kind;
}

QString describeFileDialog(FileDialogKind kind, const QString& platformTheme) {
    switch (kind) {
    case FileDialogKind::DesktopPortal:
        return QStringLiteral("the desktop's own, through the XDG desktop portal");
    case FileDialogKind::PlatformTheme:
        return QStringLiteral("the platform theme's (%1), else Qt Quick's own").arg(platformTheme);
    case FileDialogKind::QtQuick:
        return QStringLiteral("Qt Quick's own");
    case FileDialogKind::System:
        return QStringLiteral("the system's");
    }
    // Reached only by a value outside the enum; with no default case, a compiler can warn when a
    // new kind is not handled.
    return {};
}

} // namespace qemi
