#pragma once

#include "app/common/rest/guarded_get.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

namespace qemi {

class VideoPlayer;

// Opens media in one player without letting the player's own HTTP client decide where the
// headers go: that client re-sends every header on a redirect, to any origin and down to plain
// http. The address is looked up first (a request for its first byte through GuardedGet: the
// request policy on every hop, each hop with the headers chosen for it), and the player is handed
// the address that answered, with the headers chosen for that address. An address the policy
// refuses (file:, lavfi:, plain http to a remote host, ...) or that cannot be reached (a
// certificate nobody trusts) is never handed to the player: failed() tells why.
class MediaOpener : public QObject {
    Q_OBJECT
public:
    explicit MediaOpener(VideoPlayer* player, QObject* parent = nullptr);

    // Replaces any opening still looking up its address.
    void open(const QUrl& url, GuardedGet::HeadersFor headers, bool play);
    // Forgets an opening still looking up its address.
    void cancel();

signals:
    void failed(const QString& error);

private:
    VideoPlayer* m_player;
    QPointer<GuardedGet> m_lookup;
};

} // namespace qemi
