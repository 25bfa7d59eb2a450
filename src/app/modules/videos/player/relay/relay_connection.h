#pragma once

#include "app/modules/videos/player/relay/media_relay.h"
#include "app/modules/videos/player/relay/relay_request.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>

class QTcpSocket;

namespace qemi {

// One connection of the player to the media relay: it reads the player's requests one after
// the other, fetches each through GuardedGet and writes the answer back as it arrives, reading
// from the network only as fast as the player takes. Deletes itself when the connection ends.
class RelayConnection : public QObject {
    Q_OBJECT
public:
    RelayConnection(QTcpSocket* socket, MediaRelay* relay);
    ~RelayConnection() override;

    // The owner of the address this connection last asked for.
    const void* owner() const { return m_owner; }
    // Ends the connection at once (its address was forgotten).
    void stop();

private:
    void readRequest();
    void start(const RelayRequest& request);
    void onHead();
    void pump();
    void pumpPlaylist();
    void onFetched();
    void answerEmpty(int status);
    void writeHead(int status, const QList<QPair<QByteArray, QByteArray>>& headers);
    void finishAnswer();

    QTcpSocket* m_socket;
    QPointer<MediaRelay> m_relay;
    QByteArray m_input;
    std::optional<MediaRelay::Entry> m_entry;
    const void* m_owner = nullptr;
    RelayRequest m_request;
    QPointer<GuardedGet> m_fetch;
    // What the answer's body is, once its first bytes tell.
    enum class Body { Unknown, Stream, Playlist } m_body = Body::Unknown;
    bool m_headSeen = false;
    int m_status = 0;
    QList<QPair<QByteArray, QByteArray>> m_headers;
    QUrl m_answeredUrl;
    bool m_keepAlive = false;
    bool m_fetchDone = false;
    bool m_fetchBroken = false;
    // Body bytes taken from the fetch and not written yet (a playlist: all of it).
    QByteArray m_pending;
};

} // namespace qemi
