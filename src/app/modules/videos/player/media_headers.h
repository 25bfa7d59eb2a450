#pragma once

#include "app/modules/videos/player/video_player.h"

namespace qemi {

// The request headers of the players' media.
struct MediaHeaders {
    // "authorization: Bearer <token>", only where nobody on the way can read the token: over
    // https, or plain http to a loopback host. Elsewhere nothing (and a warning).
    static VideoPlayer::Headers welcome(const QUrl& url, const QString& token);
    // The same, then the signed nonce ("noune", "hash"), made afresh on every call.
    static VideoPlayer::Headers lecture(const QUrl& url, const QString& token);
};

} // namespace qemi
