#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QSystemTrayIcon;

namespace qemi {

// Notifications through the program's icon in the system tray: on Windows a tray icon's message
// is one of the system's own notifications. The icon appears with the first message and stays.
// Windows shows one message at a time, so a click concerns the latest: activated() carries the tag
// it was shown with.
class TrayNotifications : public QObject {
    Q_OBJECT
public:
    explicit TrayNotifications(QObject* parent = nullptr);
    ~TrayNotifications() override;

    // False where the system has no tray (nothing is shown).
    bool show(const QString& title, const QString& line, const QString& tag);

signals:
    void activated(const QString& tag);

private:
    QPointer<QSystemTrayIcon> m_icon;
    QString m_lastTag;
};

} // namespace qemi
