#pragma once

#include "app/common/rest/guarded_get.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QUrl>
#include <optional>

namespace qemi {

class RelayConnection;

// The only way the players reach the network. libmpv and FFmpeg make their own HTTP requests and
// follow redirects and playlists by themselves, re-sending every header they were given to any
// host, so they are given no header at all: each media address is handed to the player as an
// address of this relay on 127.0.0.1 ("/m/<token>/<name>", the token a random 128-bit number),
// and the relay fetches it through our own network stack: GuardedGet, so the request policy and
// its per-hop redirect check apply to every byte, ranges for seeking included, and the headers of
// each hop (the session token only to the portal's origin) are chosen for that hop alone. The
// addresses inside an HLS playlist are put through the relay the same way.
class MediaRelay : public QObject {
    Q_OBJECT
public:
    explicit MediaRelay(QObject* parent = nullptr);
    ~MediaRelay() override;

    struct Entry {
        QUrl target;
        GuardedGet::HeadersFor headers;
        const void* owner = nullptr;
    };

    // The relay's address for target, fetched with the headers chosen per hop; it belongs to
    // owner until forget(owner). The same target of the same owner keeps its address. Empty when
    // the relay cannot listen.
    QUrl add(const QUrl& target, GuardedGet::HeadersFor headers, const void* owner);
    // The owner's addresses answer "not found" from now on; the connections that asked for
    // them close, transfers under way included.
    void forget(const void* owner);

    // For a connection: the entry of a token, when there is one.
    std::optional<Entry> entry(const QByteArray& token) const;
    // The relay's address for target, owned as the entry it was found in (a playlist's parts).
    QUrl addLike(const Entry& from, const QUrl& target);

private:
    bool ensureListening();
    QUrl address(const QByteArray& token, const QUrl& target) const;
    void accept();

    QTcpServer m_server;
    QHash<QByteArray, Entry> m_entries;
    QList<QPointer<RelayConnection>> m_connections;
};

} // namespace qemi
