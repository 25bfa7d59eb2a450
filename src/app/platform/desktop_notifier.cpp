/*
 * Shows one-line desktop notifications and turns a click on one into activated() with the caller's
 * tag. On Linux, show() sends Notify without waiting, and the id in the reply becomes the key of
 * the tag in m_tags; the service's later signals look the tag up or remove it. Elsewhere the tag
 * is handed to TrayNotifications, whose own activated signal is passed on. Both variants do their
 * connecting in listen(), which show() calls.
 */
#include "app/platform/desktop_notifier.h"

#include "app/platform/platform_logging.h"
#include "app/platform/tray_notifications.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QVariantMap>

#if defined(Q_OS_LINUX)
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#endif

namespace qemi {

namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kTitle = QStringLiteral("QEMI");
const QString kIcon = QStringLiteral("org.qemi.Client");
} // namespace

// Created on first use and never deleted, so no destructor runs during static destruction, when
// the application object may already be gone.
DesktopNotifier& DesktopNotifier::instance() {
    static DesktopNotifier* notifier = new DesktopNotifier;
    return *notifier;
}

// One flag covers every reason: after the first message, a failure with a different cause is not
// logged either.
void DesktopNotifier::unavailable(const QString& why) {
    if (!m_toldUnavailable) {
        m_toldUnavailable = true;
        qCInfo(lcNotify).noquote() << "no desktop notifications:" << why;
    }
}

#if defined(Q_OS_LINUX)

// m_listening becomes true only when both subscriptions succeed; otherwise the next show() tries
// again. The slot signatures are matched as text against the signal's arguments, so changing a
// slot's parameter types breaks the connection at run time, not at build time.
void DesktopNotifier::listen() {
    if (m_listening) {
        return;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    m_listening = bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                              SLOT(onActionInvoked(uint, QString))) &&
                  bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"),
                              this, SLOT(onClosed(uint, uint)));
}

void DesktopNotifier::show(const QString& line, const QString& tag) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        unavailable(QStringLiteral("no session bus"));
        return;
    }
    // Subscribing comes before sending, so that a quick click is not missed.
    listen();
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    const QVariantMap hints{{QStringLiteral("desktop-entry"), QGuiApplication::desktopFileName()}};
    // The 0 asks for a new notification instead of replacing one, and -1 leaves the display time
    // to the service. Actions are pairs of key and label: "default" is the key that
    // onActionInvoked() checks for.
    call << kTitle << uint(0) << kIcon << kTitle << line
         << QStringList{QStringLiteral("default"), QStringLiteral("Open")} << hints << int(-1);
    // Never waited for: the window goes on while the service answers.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, tag](QDBusPendingCallWatcher* w) {
                const QDBusPendingReply<uint> reply = *w;
                w->deleteLater();
                if (reply.isError()) {
                    unavailable(reply.error().message());
                    return;
                }
                m_tags.insert(reply.value(), tag);
            });
}

#else

// Elsewhere (Windows) the system's own notifications come from the program's tray icon.
void DesktopNotifier::listen() {
    if (m_listening) {
        return;
    }
    // Set once, so later calls neither create a second tray object nor connect activated twice.
    m_listening = true;
    m_tray = new TrayNotifications(this);
    connect(m_tray, &TrayNotifications::activated, this, &DesktopNotifier::activated);
}

void DesktopNotifier::show(const QString& line, const QString& tag) {
    listen();
    if (!m_tray->show(kTitle, line, tag)) {
        unavailable(QStringLiteral("no system tray"));
    }
}

#endif

// The tag stays in m_tags after a click; onClosed() is what removes it.
void DesktopNotifier::onActionInvoked(uint id, const QString& action) {
    const auto it = m_tags.constFind(id);
    if (it == m_tags.constEnd() || action != QLatin1String("default")) {
        return; // another program's notification, or an action of ours we do not offer
    }
    emit activated(*it);
}

// Expired, dismissed or closed by a call: the tag is dropped whatever the reason, and an unknown
// id changes nothing.
void DesktopNotifier::onClosed(uint id, uint reason) {
    Q_UNUSED(reason)
    m_tags.remove(id);
}

} // namespace qemi
