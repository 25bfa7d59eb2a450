/*
 * Runs a local HTTP server whose addresses stand for media elsewhere. add() stores target, headers
 * and owner under a random token and returns the address holding it; entry() turns the token back
 * into that record. The owner ties together all entries of one opening, so forget() can drop them
 * and stop their connections in one call.
 */
#include "app/modules/videos/player/relay/media_relay.h"

#include "app/modules/videos/player/relay/relay_connection.h"
#include "app/modules/videos/player/videos_logging.h"

#include <QRandomGenerator>
#include <QTcpSocket>

namespace qemi {
namespace {

QByteArray newToken() {
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    // Four 32-bit words are 16 bytes, which become 32 hex digits.
    return QByteArray(reinterpret_cast<const char*>(words), sizeof(words)).toHex();
}

} // namespace

MediaRelay::MediaRelay(QObject* parent) : QObject(parent) {
    connect(&m_server, &QTcpServer::newConnection, this, &MediaRelay::accept);
}

MediaRelay::~MediaRelay() {
    for (const QPointer<RelayConnection>& connection : std::as_const(m_connections)) {
        delete connection.data();
    }
}

bool MediaRelay::ensureListening() {
    if (m_server.isListening()) {
        return true;
    }
    // Listens on loopback only, and port 0 lets the system pick a free port. This must precede
    // address(), which reads the port from the server.
    if (!m_server.listen(QHostAddress::LocalHost, 0)) {
        qCCritical(lcPlayer) << "the media relay cannot listen:" << m_server.errorString();
        return false;
    }
    return true;
}

QUrl MediaRelay::add(const QUrl& target, GuardedGet::HeadersFor headers, const void* owner) {
    if (!ensureListening()) {
        return {};
    }
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        // The same target for the same owner keeps its address, so a playlist fetched again does
        // not pile up entries. The headers given first stay in force.
        if (it->owner == owner && it->target == target) {
            return address(it.key(), target);
        }
    }
    const QByteArray token = newToken();
    m_entries.insert(token, Entry{target, std::move(headers), owner});
    return address(token, target);
}

QUrl MediaRelay::address(const QByteArray& token, const QUrl& target) const {
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(m_server.serverAddress().toString());
    url.setPort(m_server.serverPort());
    // The target's file name goes along: the player tells some formats by their extension.
    QString name = target.fileName();
    name.remove(QLatin1Char('/'));
    // The result has the form /m/token/clip.mp4, or /m/token when the target has no file name.
    url.setPath(QStringLiteral("/m/") + QString::fromLatin1(token) +
                (name.isEmpty() ? QString() : QLatin1Char('/') + name));
    return url;
}

QUrl MediaRelay::addLike(const Entry& from, const QUrl& target) {
    // Passing the owner on lets forget() remove these entries together with the first one.
    return add(target, from.headers, from.owner);
}

void MediaRelay::forget(const void* owner) {
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        // erase() returns the next entry, so the loop advances only when it keeps one.
        it = it->owner == owner ? m_entries.erase(it) : std::next(it);
    }
    for (const QPointer<RelayConnection>& connection : std::as_const(m_connections)) {
        if (connection && connection->owner() == owner) {
            connection->stop();
        }
    }
}

std::optional<MediaRelay::Entry> MediaRelay::entry(const QByteArray& token) const {
    const auto it = m_entries.constFind(token);
    if (it == m_entries.cend()) {
        return std::nullopt;
    }
    // The caller gets a copy, which stays valid after forget() has erased the entry.
    return *it;
}

void MediaRelay::accept() {
    m_connections.removeAll(nullptr);
    // One signal may stand for several waiting connections, so all of them are taken.
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        m_connections.append(new RelayConnection(socket, this));
    }
}

} // namespace qemi
