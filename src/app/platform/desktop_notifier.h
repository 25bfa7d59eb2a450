#pragma once

#include <QHash>
#include <QObject>
#include <QString>

namespace qemi {

class TrayNotifications;

// The desktop's own notifications: on Linux the notification service of the session bus
// (org.freedesktop.Notifications), elsewhere (Windows) the program's tray icon's messages
// (TrayNotifications). Each notification has the program's name as its title, one
// line of text and the program's icon; a click on it emits activated() with the tag it was shown
// with. Where the desktop has no such service nothing breaks: that is logged once and every
// notification is dropped.
class DesktopNotifier : public QObject {
    Q_OBJECT
public:
    static DesktopNotifier& instance();

    void show(const QString& line, const QString& tag);

signals:
    void activated(const QString& tag);

private slots:
    // The service's signals (connected by name over the bus).
    void onActionInvoked(uint id, const QString& action);
    void onClosed(uint id, uint reason);

private:
    DesktopNotifier() = default;
    void listen();
    void unavailable(const QString& why);
    // The tag of each notification on the screen, by the service's id.
    QHash<uint, QString> m_tags;
    TrayNotifications* m_tray = nullptr; // where there is no session bus
    bool m_listening = false;
    bool m_toldUnavailable = false;
};

} // namespace qemi
