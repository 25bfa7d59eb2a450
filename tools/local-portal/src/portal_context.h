#pragma once

#include "portal_clock.h"
#include "portal_state.h"
#include "session_store.h"

#include <QUrl>

#include <chrono>

// Everything the portal's handlers read and change.
struct PortalContext {
    PortalClock clock;
    SessionStore sessions{clock};
    PortalState state;
    QString mediaDir;
    QByteArray hmacKey;
    std::chrono::milliseconds markingDelay{3000};
    QUrl baseUrl;

    // An absolute address on this portal.
    QString url(const QString& path) const { return baseUrl.toString() + path; }
};
