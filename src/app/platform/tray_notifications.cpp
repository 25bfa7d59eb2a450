/*
 * Shows messages through one tray icon, made when first needed and reused afterwards, and reports
 * a click with the latest tag.
 */
#include "app/platform/tray_notifications.h"

#include <QGuiApplication>
#include <QIcon>
#include <QSystemTrayIcon>

namespace qemi {

TrayNotifications::TrayNotifications(QObject* parent) : QObject(parent) {}

TrayNotifications::~TrayNotifications() {
    // The icon has no parent, so it must be deleted here.
    delete m_icon;
}

bool TrayNotifications::show(const QString& title, const QString& line, const QString& tag) {
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return false;
    if (!m_icon) {
        QIcon icon = QGuiApplication::windowIcon();
        if (icon.isNull())
            icon = QIcon::fromTheme(QStringLiteral("org.qemi.Client"));
        m_icon = new QSystemTrayIcon(icon);
        m_icon->setToolTip(title);
        // Connected once per icon; m_lastTag is read at click time, so later messages need no new
        // connection.
        connect(m_icon, &QSystemTrayIcon::messageClicked, this,
                [this] { emit activated(m_lastTag); });
        m_icon->show();
    }
    m_lastTag = tag;
    m_icon->showMessage(title, line, m_icon->icon());
    return true;
}

} // namespace qemi
