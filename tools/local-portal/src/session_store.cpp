/*
 * Holds sessions by token and one registered device, all in memory. A request's bearer token is
 * looked up by authenticate, and find refuses sessions that are expired, though they stay stored
 * until clear.
 */
#include "session_store.h"

#include <QRandomGenerator>

namespace {

constexpr qint64 sessionLifetimeDays = 30;

QByteArray randomBytes(int count) {
    QByteArray bytes(count, Qt::Uninitialized);
    for (auto& byte : bytes)
        byte = static_cast<char>(QRandomGenerator::system()->bounded(256));
    return bytes;
}

} // namespace

QString bearerToken(const HttpRequest& request) {
    // The scheme matches in any letter case. Trimming comes first, so a bare "Bearer " shrinks to
    // six characters and fails the length test.
    const QByteArray value = request.header("authorization").trimmed();
    if (value.size() < 7 || value.left(7).toLower() != "bearer ")
        return {};
    return QString::fromUtf8(value.mid(7).trimmed());
}

QString SessionStore::issue() {
    Session session;
    // 32 bytes become 43 characters that need no escaping in a URL.
    session.token = QString::fromLatin1(
        randomBytes(32).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    session.recordId = QString::fromLatin1(randomBytes(40).toHex());
    session.createdAt = m_clock.now();
    session.expiresAt = session.createdAt.addDays(sessionLifetimeDays);
    m_sessions.insert(session.token, session);
    return session.token;
}

void SessionStore::expire(const QString& token) {
    const auto it = m_sessions.find(token);
    if (it != m_sessions.end())
        it->expired = true;
}

std::optional<SessionStore::Session> SessionStore::find(const QString& token) const {
    const auto it = m_sessions.constFind(token);
    // A session is already invalid at the exact moment of expiresAt.
    if (it == m_sessions.constEnd() || it->expired || it->expiresAt <= m_clock.now())
        return std::nullopt;
    return *it;
}

std::optional<SessionStore::Session> SessionStore::authenticate(const HttpRequest& request) const {
    const QString token = bearerToken(request);
    if (token.isEmpty())
        return std::nullopt;
    return find(token);
}

bool SessionStore::admitDevice(const HttpRequest& request) {
    const QString hardwareId = QString::fromUtf8(request.header("hardware-id").trimmed());
    // The optional keeps "no device yet" apart from a device whose id is empty.
    if (!m_device) {
        m_device = hardwareId;
        return true;
    }
    return *m_device == hardwareId;
}

void SessionStore::clear() {
    m_sessions.clear();
    m_device.reset();
}
