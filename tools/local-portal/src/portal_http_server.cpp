/*
 * Connects Qt's HTTP server to the portal's own request and response types. Each incoming request
 * is copied into a plain struct and handed to the handler together with a reply channel, which may
 * be used at once or much later. The server also counts connections by user agent.
 */
#include "portal_http_server.h"

#include "portal_logging.h"

#include <QHttpServerRequest>

namespace {

QByteArray methodName(QHttpServerRequest::Method method) {
    using M = QHttpServerRequest::Method;
    switch (method) {
    case M::Get:
        return "GET";
    case M::Put:
        return "PUT";
    case M::Delete:
        return "DELETE";
    case M::Post:
        return "POST";
    case M::Head:
        return "HEAD";
    case M::Options:
        return "OPTIONS";
    case M::Patch:
        return "PATCH";
    case M::Connect:
        return "CONNECT";
    case M::Trace:
        return "TRACE";
    default:
        return "UNKNOWN";
    }
}

} // namespace

ReplyChannel::ReplyChannel(QTcpSocket* socket, bool headOnly, bool closeAfter)
    : m_socket(socket), m_headOnly(headOnly), m_closeAfter(closeAfter) {}

// A held or delayed answer may come after the client has left, so the socket is checked at the
// moment of sending.
void ReplyChannel::send(const HttpResponse& response) const {
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState) {
        qCDebug(lcPortal) << "connection gone before the answer" << response.status;
        return;
    }
    m_socket->write(serializeResponse(response, m_headOnly, m_closeAfter));
    // Qt closes the connection only after the written data has gone out.
    if (m_closeAfter)
        m_socket->disconnectFromHost();
}

void ReplyChannel::sendTruncated(const HttpResponse& response) const {
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState)
        return;
    // The header block states the full length while half the body follows: 5 bytes of a promised
    // 10. An empty body leaves nothing to cut, so only the close remains.
    const QByteArray whole = serializeResponse(response, false, false);
    const qsizetype headerEnd = whole.size() - response.body.size();
    m_socket->write(whole.left(headerEnd + response.body.size() / 2));
    m_socket->flush();
    m_socket->disconnectFromHost();
}

PortalHttpServer::PortalHttpServer(Handler handler, QObject* parent)
    : QAbstractHttpServer(parent), m_handler(std::move(handler)) {}

bool PortalHttpServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    HttpRequest req;
    req.method = methodName(request.method());
    // Decoded here, so the handlers' prefix and segment checks see "%2e%2e" as "..".
    req.path = request.url().path(QUrl::FullyDecoded);
    req.query = request.query();
    for (const auto& [name, value] : request.headers())
        req.headers.append({name.toLower(), value});
    req.body = request.body();
    req.peer = request.remoteAddress();

    countConnection(socket, req.header("user-agent"));
    const bool closeAfter = req.header("connection").compare("close", Qt::CaseInsensitive) == 0;
    m_handler(req, ReplyChannel(socket, req.method == "HEAD", closeAfter));
    // Tells the base class that the request is taken, even if its answer is still to come.
    return true;
}

// A kept-alive connection counts once, under the agent of its first request.
void PortalHttpServer::countConnection(QTcpSocket* socket, const QByteArray& agent) {
    if (!socket || m_seen.contains(socket))
        return;
    m_seen.insert(socket);
    ++m_connectionsByAgent[agent];
    // A later socket can get the same address, so it has to be forgotten here to be counted as
    // new.
    connect(socket, &QObject::destroyed, this, [this, socket] { m_seen.remove(socket); });
}

void PortalHttpServer::missingHandler(const QHttpServerRequest&, QTcpSocket* socket) {
    ReplyChannel(socket, false, false).send(HttpResponse::notFound());
}
