// What the player sends the media relay and the playlists the relay passes on: a request head is
// taken only in the one form the relay answers, and every address of a playlist goes through the
// relay while the rest of the playlist stays as it was.
#include "fuzz_harness.h"

#include "app/modules/videos/player/relay/hls_playlist.h"
#include "app/modules/videos/player/relay/relay_request.h"

#include <QUrl>

namespace qemi::fuzz {
namespace {

void checkHead(const QByteArray& head) {
    const std::optional<RelayRequest> request = RelayRequest::parse(head);
    if (!request) {
        return;
    }
    FUZZ_REQUIRE(head.size() <= RelayRequest::kMaxHeadBytes);
    FUZZ_REQUIRE(request->method == "GET" || request->method == "HEAD");
    FUZZ_REQUIRE(request->token.size() == 32);
    for (const char c : request->token) {
        FUZZ_REQUIRE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
    }
    FUZZ_REQUIRE(request->range.isEmpty() || RelayRequest::isSingleByteRange(request->range));
    FUZZ_REQUIRE(!request->range.contains('\r') && !request->range.contains('\n'));
}

void checkPlaylist(const QByteArray& playlist) {
    const QUrl base(QStringLiteral("https://portal.example/media/v/index.m3u8"));
    const QByteArray relayAddress = "http://127.0.0.1:1/m/00000000000000000000000000000000";
    int relayed = 0;
    const QByteArray out = HlsPlaylist::rewrite(playlist, base, [&](const QUrl&) {
        ++relayed;
        return QUrl::fromEncoded(relayAddress);
    });
    const QList<QByteArray> in = playlist.split('\n');
    const QList<QByteArray> lines = out.split('\n');
    FUZZ_REQUIRE(lines.size() == in.size());
    int addresses = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray before = in[i].trimmed();
        const QByteArray after = lines[i].trimmed();
        if (before.isEmpty() || (before.startsWith('#') && !before.startsWith("#EXT"))) {
            FUZZ_REQUIRE(lines[i] == in[i]); // blank lines and comments stay
        } else if (!before.startsWith('#')) {
            FUZZ_REQUIRE(after == relayAddress); // an address line names the relay only
            ++addresses;
        } else {
            FUZZ_REQUIRE(after.startsWith("#EXT"));
            addresses += static_cast<int>(after.count(relayAddress));
        }
    }
    FUZZ_REQUIRE(addresses == relayed);
}

} // namespace

int fuzzMediaRelay(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    const std::uint8_t which = in.byte();
    const QByteArray rest = in.rest();
    if (which % 2 == 0) {
        checkHead(rest);
    } else {
        checkPlaylist(rest);
    }
    return 0;
}

} // namespace qemi::fuzz
