#pragma once

#include <QObject>

namespace qemi {

// Session-wide signals of the API client.
class SessionEvents : public QObject {
    Q_OBJECT
public:
    static SessionEvents& instance();

signals:
    // The portal ended the session (its message "Unauthenticated." or the reason
    // "INVALID_DEVICE"): the return to the sign-in screen has just been scheduled. Emitted once
    // per scheduled return, so a failed answer carrying both values emits it twice. Listeners
    // stop what belongs to the session (polls, players).
    void sessionEnded();

private:
    SessionEvents() = default;
};

} // namespace qemi
