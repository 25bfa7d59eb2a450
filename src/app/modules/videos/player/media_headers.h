#pragma once

#include "app/common/rest/guarded_get.h"

namespace qemi {

// The request headers of the players' media, chosen for one address.
struct MediaHeaders {
    // "authorization: Bearer <token>" only to the portal's own origin (scheme, host and port),
    // over https or plain http to a loopback host: the API client's own rule (RequestPolicy).
    // Elsewhere nothing.
    static GuardedGet::Headers welcome(const QUrl& url, const QString& token);
    // The same, then the signed nonce ("noune", "hash"), made afresh on every call. The nonce
    // goes to any address: it is a signature, not a secret.
    static GuardedGet::Headers lecture(const QUrl& url, const QString& token);
};

} // namespace qemi
