#include "app/modules/videos/player/media_opener.h"

#include "app/modules/videos/player/player_logging.h"
#include "app/modules/videos/player/video_player.h"

namespace qemi {

MediaOpener::MediaOpener(VideoPlayer* player, QObject* parent)
    : QObject(parent), m_player(player) {}

void MediaOpener::open(const QUrl& url, GuardedGet::HeadersFor headers, bool play) {
    cancel();
    GuardedGet::Options options;
    options.headers = [headers](const QUrl& hop) {
        GuardedGet::Headers list = headers(hop);
        list.append({QByteArrayLiteral("Range"), QByteArrayLiteral("bytes=0-0")});
        return list;
    };
    options.headOnly = true;
    GuardedGet* lookup = GuardedGet::start(url, std::move(options), this);
    m_lookup = lookup;
    connect(lookup, &GuardedGet::finished, this, [this, lookup, url, headers, play] {
        if (lookup != m_lookup) {
            return;
        }
        m_lookup = nullptr;
        if (lookup->error() != GuardedGet::Error::None) {
            emit failed(lookup->errorText());
            return;
        }
        // Whatever the answer (the player reports a refusal itself), the address is final.
        const QUrl answered = lookup->url();
        if (answered != url) {
            qCDebug(lcPlayer) << "media redirected to" << answered.host();
        }
        m_player->open(answered, headers(answered), play);
    });
}

void MediaOpener::cancel() {
    if (m_lookup) {
        m_lookup->abort();
        m_lookup = nullptr;
    }
}

} // namespace qemi
