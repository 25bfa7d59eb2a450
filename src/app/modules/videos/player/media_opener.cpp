/*
 * Checks a media address, registers it with the relay and hands the player the relayed address.
 * Each opening first drops the one before, even if it then fails.
 */
#include "app/modules/videos/player/media_opener.h"

#include "app/modules/videos/player/relay/media_relay.h"
#include "app/modules/videos/player/video_player.h"
#include "app/modules/videos/player/videos_logging.h"

namespace qemi {

MediaOpener::MediaOpener(VideoPlayer* player, MediaRelay* relay, QObject* parent)
    : QObject(parent), m_player(player), m_relay(relay) {}

MediaOpener::~MediaOpener() {
    cancel();
}

void MediaOpener::open(const QUrl& url, GuardedGet::HeadersFor headers, bool play) {
    cancel();
    QString why;
    if (!GuardedGet::allows(url, false, &why)) {
        qCWarning(lcPlayer).noquote() << "media address refused:" << why;
        // Queued, so failed() is emitted after open() has returned, never from inside the caller's
        // call.
        QMetaObject::invokeMethod(
            this, [this, why] { emit failed(why); }, Qt::QueuedConnection);
        return;
    }
    // This object is the owner key under which cancel() later forgets the address.
    const QUrl relayed = m_relay ? m_relay->add(url, std::move(headers), this) : QUrl();
    if (relayed.isEmpty()) {
        QMetaObject::invokeMethod(
            this, [this] { emit failed(QStringLiteral("the media relay is not available")); },
            Qt::QueuedConnection);
        return;
    }
    m_player->open(relayed, play);
}

void MediaOpener::cancel() {
    if (m_relay) {
        m_relay->forget(this);
    }
}

} // namespace qemi
