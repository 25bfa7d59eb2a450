#pragma once

#include "http_exchange.h"
#include "portal_clock.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <optional>

// The demo student's sessions and registered device.
class SessionStore {
public:
    struct Session {
        QString token;
        QString recordId; // the token record's id, as the profile shows it
        QDateTime createdAt;
        QDateTime expiresAt;
        bool expired = false;
    };

    explicit SessionStore(const PortalClock& clock) : m_clock(clock) {}

    QString issue();
    void expire(const QString& token);
    std::optional<Session> find(const QString& token) const; // valid sessions only

    // The bearer token of a request, if it names a valid session; else the 401 answer.
    std::optional<Session> authenticate(const HttpRequest& request) const;
    // The device check of an API request: registers the first Hardware-Id seen; false when the
    // request comes from another device.
    bool admitDevice(const HttpRequest& request);

    bool hasDevice() const { return m_device.has_value(); }
    QString device() const { return m_device.value_or(QString()); }
    void setDevice(const QString& hardwareId) { m_device = hardwareId; }
    void resetDevice() { m_device.reset(); }
    void clear();

private:
    const PortalClock& m_clock;
    QHash<QString, Session> m_sessions;
    std::optional<QString> m_device;
};

QString bearerToken(const HttpRequest& request);
