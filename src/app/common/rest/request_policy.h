#pragma once

#include <QString>
#include <QUrl>

namespace qemi {

// Where the API client may send a request, and whether the request may carry the session token
// and the device identity.
class RequestPolicy {
public:
    enum class Verdict {
        Refused,            // not sent at all
        WithoutCredentials, // sent without Authorization and Hardware-Id
        WithCredentials,    // sent with the whole secure header set
    };

    // Requests go over https, or over plain http to a loopback host only (the local portal);
    // anything else is refused, so neither the token nor the device identity can travel in
    // clear text. Credentials go only to the portal's own origin (scheme, host and port of the
    // portal address setting). why receives the reason of a refusal.
    static Verdict check(const QUrl& url, QString* why = nullptr);

    // Whether a redirect from `from` to `to` may be followed: never from https to http.
    static bool allowsRedirect(const QUrl& from, const QUrl& to);

    static bool isLoopbackHost(const QString& host);
    static bool isPortalOrigin(const QUrl& url);
};

} // namespace qemi
