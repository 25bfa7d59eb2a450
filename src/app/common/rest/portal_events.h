#pragma once

#include <QObject>
#include <QString>

namespace qemi {

// What the portal told the API client that concerns more than one request. The API client only
// reports it; the application decides what the student sees (SessionExpiry).
class PortalEvents : public QObject {
    Q_OBJECT
public:
    static PortalEvents& instance();

signals:
    // The portal refused the session (its message "Unauthenticated." or the reason
    // "INVALID_DEVICE"). Emitted once per refusal found in an answer, so an answer carrying both
    // values emits it twice.
    void sessionRefused();
    // A message of the portal for the student, in the order it belongs with sessionRefused():
    // "Unauthenticated." comes before its refusal, the message of an INVALID_DEVICE answer after
    // it.
    void portalMessage(const QString& text);

private:
    PortalEvents() = default;
};

} // namespace qemi
