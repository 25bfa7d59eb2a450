#include "app/platform/single_instance.h"
#include "app/platform/platform_logging.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QStandardPaths>

#if defined(Q_OS_WIN)
#include <qt_windows.h>
#include <sddl.h>
#elif defined(Q_OS_UNIX)
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>
#endif

namespace qemi {
namespace {

constexpr qint64 kMaxMessage = 64 * 1024;

#if defined(Q_OS_WIN)
// The security identifier of the user running process pid, empty when it cannot be read.
QString processUserSid(DWORD pid) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process) {
        return {};
    }
    HANDLE token = nullptr;
    QString sid;
    if (OpenProcessToken(process, TOKEN_QUERY, &token)) {
        DWORD size = 0;
        GetTokenInformation(token, TokenUser, nullptr, 0, &size);
        QByteArray buffer(int(size), Qt::Uninitialized);
        if (size > 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
            LPWSTR text = nullptr;
            if (ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid,
                                       &text)) {
                sid = QString::fromWCharArray(text);
                LocalFree(text);
            }
        }
        CloseHandle(token);
    }
    CloseHandle(process);
    return sid;
}

QString currentUserSid() {
    return processUserSid(GetCurrentProcessId());
}
#endif

// Whether the process at the other end of socket runs as this process's user.
bool peerIsSameUser(QLocalSocket* socket, bool peerIsServer) {
#if defined(Q_OS_LINUX)
    Q_UNUSED(peerIsServer);
    struct ucred cred {};
    socklen_t len = sizeof(cred);
    if (getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) {
        return false;
    }
    return cred.uid == getuid();
#elif defined(Q_OS_WIN)
    const auto pipe = reinterpret_cast<HANDLE>(socket->socketDescriptor());
    ULONG pid = 0;
    const BOOL found = peerIsServer ? GetNamedPipeServerProcessId(pipe, &pid)
                                    : GetNamedPipeClientProcessId(pipe, &pid);
    if (!found) {
        return false;
    }
    const QString mine = currentUserSid();
    return !mine.isEmpty() && processUserSid(pid) == mine;
#else
    // Elsewhere the socket's place (a folder only the user can enter) keeps other users out.
    Q_UNUSED(socket);
    Q_UNUSED(peerIsServer);
    return true;
#endif
}

} // namespace

SingleInstance::SingleInstance(QObject* parent) : QObject(parent) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::serverName() {
#if defined(Q_OS_WIN)
    // One pipe per user account: its name is derived from the account's security identifier.
    const QString sid = currentUserSid();
    if (sid.isEmpty()) {
        return {};
    }
    return QStringLiteral("qemi-links-") +
           QString::fromLatin1(
               QCryptographicHash::hash(sid.toUtf8(), QCryptographicHash::Sha256).toHex().left(32));
#elif defined(Q_OS_LINUX)
    // The user's runtime folder, and only when it is the user's own and no one else may enter
    // it. There is no fallback: a shared folder such as /tmp would let another user stand in
    // for the server.
    const QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (dir.isEmpty()) {
        return {};
    }
    const QFileInfo info(dir);
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (!info.isAbsolute() || !info.isDir() || info.ownerId() != getuid() ||
        (info.permissions() & others)) {
        return {};
    }
    return dir + QStringLiteral("/qemi-links");
#else
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) {
        return {};
    }
    return dir + QStringLiteral("/qemi-links");
#endif
}

bool SingleInstance::handOff(const QString& link, int timeoutMs) {
    return handOffTo(serverName(), link, timeoutMs);
}

bool SingleInstance::handOffTo(const QString& name, const QString& link, int timeoutMs) {
    if (name.isEmpty()) {
        return false;
    }
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs)) {
        return false;
    }
    // The link is a credential: it goes only to a server of the same user.
    if (!peerIsSameUser(&socket, true)) {
        qCWarning(lcInstance) << "the program listening for links runs as another user: no link"
                                 " was handed over";
        socket.abort();
        return false;
    }
    socket.write(lineForLink(link));
    if (!socket.waitForBytesWritten(timeoutMs)) {
        return false;
    }
    // Wait for the running instance to acknowledge, so the link is never lost on exit.
    if (!socket.waitForReadyRead(timeoutMs)) {
        return false;
    }
    return socket.readAll().startsWith("ok");
}

bool SingleInstance::listen() {
    return listenOn(serverName());
}

bool SingleInstance::listenOn(const QString& name) {
    if (name.isEmpty()) {
        qCWarning(lcInstance) << "no folder private to the user for the link socket: links come"
                                 " only from this start's command line";
        return false;
    }
    stopListening();
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(name)) {
        // A socket left behind by a process that ended without cleaning up.
        if (m_server->serverError() == QAbstractSocket::AddressInUseError) {
            QLocalServer::removeServer(name);
        }
        if (!m_server->listen(name)) {
            qCWarning(lcInstance) << "cannot listen for links:" << m_server->errorString();
            return false;
        }
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::accept);
    return true;
}

QByteArray SingleInstance::lineForLink(const QString& link) {
    // One line whatever the link holds: a line break inside travels escaped, as in an address,
    // so the running client reads the whole link (and refuses it as a fresh start would) rather
    // than the part before the break.
    QByteArray line = link.toUtf8();
    line.replace('\r', "%0D").replace('\n', "%0A");
    return line + '\n';
}

QString SingleInstance::linkFromLine(const QByteArray& line) {
    return QString::fromUtf8(line).trimmed();
}

void SingleInstance::accept() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (!peerIsSameUser(socket, false)) {
            qCWarning(lcInstance) << "refused a link from another user";
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket]() {
            if (socket->bytesAvailable() > kMaxMessage) {
                socket->abort();
                return;
            }
            if (!socket->canReadLine()) {
                return;
            }
            const QString link = linkFromLine(socket->readLine());
            socket->write("ok\n");
            socket->flush();
            socket->disconnectFromServer();
            if (link.isEmpty()) {
                emit activationRequested();
            } else {
                emit linkReceived(link);
            }
        });
    }
}

} // namespace qemi

namespace qemi {

void SingleInstance::stopListening() {
    if (!m_server) {
        return;
    }
    m_server->close();
    delete m_server;
    m_server = nullptr;
}

bool SingleInstance::isListening() const {
    return m_server && m_server->isListening();
}

} // namespace qemi
