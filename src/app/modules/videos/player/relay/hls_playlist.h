#pragma once

#include <QByteArray>
#include <QUrl>
#include <functional>

namespace qemi {

// An HLS playlist on its way to the player through the media relay: every address in it (the
// lines naming a stream or a segment, and the URI="..." attribute of tags such as EXT-X-KEY,
// EXT-X-MAP and EXT-X-MEDIA) is replaced by the address the relay gives it, so the player asks
// the relay for every part of the stream and never reaches another host by itself.
struct HlsPlaylist {
    static constexpr qsizetype kMaxBytes = 4 * 1024 * 1024;

    // The bytes a playlist starts with. Every answer that starts so is rewritten, whatever its
    // content type: the player reads such a body as a playlist (HLS, or a plain list of
    // addresses) by itself.
    static constexpr char kMagic[] = "#EXTM3U";
    static constexpr qsizetype kMagicSize = sizeof(kMagic) - 1;

    static bool isPlaylist(const QByteArray& start) { return start.startsWith(kMagic); }
    // The playlist with each address, resolved against base (the address that answered), put
    // through relayed. Lines are kept otherwise, their order and line ends included.
    static QByteArray rewrite(const QByteArray& playlist, const QUrl& base,
                              const std::function<QUrl(const QUrl&)>& relayed);
};

} // namespace qemi
