#pragma once

#include "app/common/rest/guarded_get.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

namespace qemi {

class MediaRelay;
class VideoPlayer;

// Opens media in one player through the media relay: the player gets the relay's address for
// the media and no header at all, and the relay fetches the media with the headers chosen for
// each hop. An address the request policy refuses (file:, lavfi:, plain http to a remote host,
// ...) never reaches the player: failed() tells why.
class MediaOpener : public QObject {
    Q_OBJECT
public:
    MediaOpener(VideoPlayer* player, MediaRelay* relay, QObject* parent = nullptr);
    ~MediaOpener() override;

    // Replaces the opening before it: its addresses on the relay are forgotten.
    void open(const QUrl& url, GuardedGet::HeadersFor headers, bool play);
    // Forgets the current opening's addresses on the relay; their transfers stop.
    void cancel();

signals:
    void failed(const QString& error);

private:
    VideoPlayer* m_player;
    QPointer<MediaRelay> m_relay;
};

} // namespace qemi
