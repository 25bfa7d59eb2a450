/*
 * Turns each request head read from the socket into one GuardedGet and writes its answer back over
 * the same socket. A set m_entry marks an answer under way: readRequest sets it through start,
 * finishAnswer clears it, and input arriving between the two waits in m_input. onHead records
 * status and headers, then pump, driven both by arriving body bytes and by the socket draining,
 * decides between streaming and rewriting a playlist. The head of a GET answer is held back until
 * that choice, because rewriting changes the length. Every completed answer passes through
 * finishAnswer, which closes the socket or takes up the next request.
 */
#include "app/modules/videos/player/relay/relay_connection.h"

#include "app/modules/videos/player/relay/hls_playlist.h"
#include "app/modules/videos/player/videos_logging.h"

#include <QMetaObject>
#include <QTcpSocket>

namespace qemi {
namespace {

// How far ahead of the player the relay writes, and in what pieces it reads.
constexpr qint64 kSocketAheadBytes = 1024 * 1024;
constexpr qint64 kChunkBytes = 256 * 1024;

// The headers of the answer the player needs; nothing else is passed on.
const QList<QByteArray> kForwarded{"content-type", "content-length", "content-range",
                                   "accept-ranges", "last-modified"};

QByteArray reasonOf(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 206:
        return "Partial Content";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 416:
        return "Range Not Satisfiable";
    case 431:
        return "Request Header Fields Too Large";
    case 502:
        return "Bad Gateway";
    // Any other status still goes out under its own number, so 403 becomes "HTTP/1.1 403 Status".
    default:
        return "Status";
    }
}

} // namespace

RelayConnection::RelayConnection(QTcpSocket* socket, MediaRelay* relay)
    : QObject(relay), m_socket(socket), m_relay(relay) {
    socket->setParent(this);
    connect(socket, &QTcpSocket::readyRead, this, &RelayConnection::readRequest);
    connect(socket, &QTcpSocket::bytesWritten, this, &RelayConnection::pump);
    connect(socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    // Bytes that arrived before readyRead was connected raise no new signal, so they are read
    // here.
    readRequest();
}

RelayConnection::~RelayConnection() {
    if (m_fetch) {
        m_fetch->abort();
    }
}

void RelayConnection::stop() {
    if (m_fetch) {
        m_fetch->abort();
    }
    m_entry.reset();
    // The signals are cut before the abort, so it cannot re-enter pump or readRequest. That also
    // cuts the deleteLater tied to disconnected, hence the explicit one below.
    m_socket->disconnect(this);
    m_socket->abort();
    deleteLater();
}

void RelayConnection::readRequest() {
    m_input += m_socket->readAll();
    if (m_entry) {
        // A request sent before this answer ended waits for it; a player never sends much.
        if (m_input.size() > RelayRequest::kMaxHeadBytes) {
            stop();
        }
        return;
    }
    const qsizetype end = m_input.indexOf("\r\n\r\n");
    if (end < 0) {
        if (m_input.size() > RelayRequest::kMaxHeadBytes) {
            // Without the end of this head, the start of a next request cannot be found, so the
            // connection closes after the answer.
            m_keepAlive = false;
            answerEmpty(431);
        }
        return;
    }
    const QByteArray head = m_input.left(end);
    // Only this head and its four closing bytes go: with end at 100, 104 bytes are removed and
    // anything behind them stays for the next request.
    m_input.remove(0, end + 4);
    const std::optional<RelayRequest> request = RelayRequest::parse(head);
    if (!request) {
        m_keepAlive = false;
        answerEmpty(400);
        return;
    }
    start(*request);
}

void RelayConnection::start(const RelayRequest& request) {
    m_request = request;
    m_keepAlive = request.keepAlive;
    m_entry = m_relay ? m_relay->entry(request.token) : std::nullopt;
    if (!m_entry) {
        answerEmpty(404);
        return;
    }
    // Kept after finishAnswer clears the entry, so owner() still answers for a connection idling
    // between requests.
    m_owner = m_entry->owner;
    // One connection serves many answers, so whatever the last one left must be cleared before the
    // new fetch can signal.
    m_body = Body::Unknown;
    m_headSeen = false;
    m_status = 0;
    m_headers.clear();
    m_fetchDone = false;
    m_fetchBroken = false;
    m_pending.clear();
    GuardedGet::Options options;
    options.stream = true;
    // Headers and range are captured by value, so the closure does not depend on m_entry, which is
    // reset when the answer ends.
    options.headers = [headers = m_entry->headers, range = request.range](const QUrl& hop) {
        GuardedGet::Headers list = headers ? headers(hop) : GuardedGet::Headers();
        // The bytes as stored: the lengths and ranges the player sees are those of the file.
        list.append({QByteArrayLiteral("Accept-Encoding"), QByteArrayLiteral("identity")});
        if (!range.isEmpty()) {
            list.append({QByteArrayLiteral("Range"), range});
        }
        return list;
    };
    GuardedGet* fetch = GuardedGet::start(m_entry->target, std::move(options), this);
    m_fetch = fetch;
    connect(fetch, &GuardedGet::headReady, this, &RelayConnection::onHead);
    connect(fetch, &GuardedGet::bodyAvailable, this, &RelayConnection::pump);
    connect(fetch, &GuardedGet::finished, this, &RelayConnection::onFetched);
}

void RelayConnection::onHead() {
    m_headSeen = true;
    m_status = m_fetch->status();
    m_answeredUrl = m_fetch->url();
    for (const QByteArray& name : kForwarded) {
        const QByteArray value = m_fetch->header(name);
        if (!value.isEmpty()) {
            m_headers.append({name, value});
        }
    }
    if (m_request.method == "HEAD") {
        writeHead(m_status, m_headers);
        // A HEAD answer has no body, so the fetch is dropped as soon as its headers are known.
        finishAnswer();
        return;
    }
    pump();
}

void RelayConnection::pump() {
    if (!m_entry || !m_headSeen) {
        return;
    }
    if (m_body == Body::Unknown) {
        // The first bytes tell a playlist from the media itself.
        if (m_fetch && m_pending.size() < HlsPlaylist::kMagicSize) {
            m_pending += m_fetch->read(HlsPlaylist::kMagicSize - m_pending.size());
        }
        // Too few bytes to decide yet, unless the fetch is over: a body shorter than the magic is
        // judged as it is.
        if (m_pending.size() < HlsPlaylist::kMagicSize && !m_fetchDone) {
            return;
        }
        const bool whole = m_status == 200 || m_status == 206;
        // An error page is streamed with its own status and is not examined as a playlist.
        if (whole && HlsPlaylist::isPlaylist(m_pending)) {
            m_body = Body::Playlist;
        } else {
            m_body = Body::Stream;
            bool sized = false;
            for (const auto& [name, value] : std::as_const(m_headers)) {
                sized = sized || name == "content-length";
            }
            // Without a length, the end of the body is the end of the connection.
            m_keepAlive = m_keepAlive && sized;
            writeHead(m_status, m_headers);
        }
    }
    if (m_body == Body::Playlist) {
        pumpPlaylist();
        return;
    }
    // Reading stops once 1 MiB waits in the socket; bytesWritten calls pump again as the player
    // takes it. The limit is tested before each write, so a last piece may go past it.
    while (m_socket->bytesToWrite() < kSocketAheadBytes) {
        if (m_pending.isEmpty() && m_fetch) {
            m_pending = m_fetch->read(kChunkBytes);
        }
        if (m_pending.isEmpty()) {
            break;
        }
        m_socket->write(m_pending);
        m_pending.clear();
    }
    // If the socket was full, bytes are still pending here and a later bytesWritten finishes the
    // answer.
    if (m_fetchDone && m_pending.isEmpty()) {
        if (m_fetchBroken) {
            stop(); // the player sees the body end short, and asks again from where it broke
            return;
        }
        finishAnswer();
    }
}

void RelayConnection::pumpPlaylist() {
    if (m_fetch) {
        // One byte above the limit is asked for, so that a playlist of exactly kMaxBytes passes
        // and a longer one is noticed without reading it all.
        m_pending += m_fetch->read(HlsPlaylist::kMaxBytes + 1 - m_pending.size());
    }
    if (m_pending.size() > HlsPlaylist::kMaxBytes) {
        qCWarning(lcPlayer) << "a media playlist larger than" << HlsPlaylist::kMaxBytes
                            << "bytes is not relayed";
        // No head has been written for a playlist yet, so a 502 can still be sent here and below.
        answerEmpty(502);
        return;
    }
    if (!m_fetchDone) {
        return;
    }
    if (m_fetchBroken) {
        answerEmpty(502);
        return;
    }
    const MediaRelay::Entry entry = *m_entry;
    const QByteArray body = HlsPlaylist::rewrite(m_pending, m_answeredUrl, [&](const QUrl& url) {
        return m_relay ? m_relay->addLike(entry, url) : QUrl();
    });
    m_pending.clear();
    // The fetched headers are left out, since their length describes the text before rewriting.
    writeHead(200, {{"content-type", "application/vnd.apple.mpegurl"},
                    {"content-length", QByteArray::number(body.size())}});
    m_socket->write(body);
    finishAnswer();
}

void RelayConnection::onFetched() {
    GuardedGet* fetch = m_fetch;
    m_fetchDone = true;
    if (!fetch) {
        return;
    }
    if (!m_headSeen) {
        // No answer to relay: refused by the policy, unreachable, or not trusted.
        qCWarning(lcPlayer).noquote() << "media not fetched:" << fetch->errorText();
        m_fetch = nullptr;
        answerEmpty(502);
        return;
    }
    // The head has been seen, so a failure now means a body cut short; pump or pumpPlaylist acts
    // on it after the remaining bytes are taken.
    m_fetchBroken = fetch->error() != GuardedGet::Error::None;
    // The fetch ends with this signal: what it still holds is kept here.
    if (m_body == Body::Stream || m_body == Body::Unknown) {
        m_pending += fetch->read(fetch->bytesAvailable());
    } else {
        m_pending += fetch->read(HlsPlaylist::kMaxBytes + 1 - m_pending.size());
    }
    // Cleared before pump, which from here on works from m_pending alone.
    m_fetch = nullptr;
    pump();
}

// Usable only while no head has been written for the current request, as it writes one itself.
void RelayConnection::answerEmpty(int status) {
    if (m_fetch) {
        m_fetch->abort();
        m_fetch = nullptr;
    }
    m_pending.clear();
    // The explicit zero length marks where the answer ends, so a 404 can leave a keep-alive
    // connection open.
    writeHead(status, {{"content-length", "0"}});
    finishAnswer();
}

void RelayConnection::writeHead(int status, const QList<QPair<QByteArray, QByteArray>>& headers) {
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonOf(status) + "\r\n";
    for (const auto& [name, value] : headers) {
        head += name + ": " + value + "\r\n";
    }
    // m_keepAlive must be settled before this call, because finishAnswer closes or keeps the
    // socket by the same flag.
    head += m_keepAlive ? "connection: keep-alive\r\n\r\n" : "connection: close\r\n\r\n";
    m_socket->write(head);
}

void RelayConnection::finishAnswer() {
    if (m_fetch) {
        m_fetch->abort();
        m_fetch = nullptr;
    }
    m_entry.reset();
    m_headSeen = false;
    m_body = Body::Unknown;
    m_pending.clear();
    if (!m_keepAlive) {
        // Unlike abort, this lets the bytes already written to the socket go out first.
        m_socket->disconnectFromHost();
        return;
    }
    if (!m_input.isEmpty()) {
        // Input already taken from the socket raises no further readyRead, so the next request is
        // started from here. Queued, it runs after the calling pump or onHead has returned.
        QMetaObject::invokeMethod(this, &RelayConnection::readRequest, Qt::QueuedConnection);
    }
}

} // namespace qemi
