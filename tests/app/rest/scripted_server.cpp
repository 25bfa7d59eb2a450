/*
 * Serves canned HTTP answers on the loopback interface and records the requests it gets. Tests
 * register raw responses by path, and serve() looks them up once a request's header block is
 * complete. Each connection carries one request and is then closed.
 */
#include "scripted_server.h"

#include <QTcpSocket>

namespace qemi::test {

// Stored names are already lower-case, so only the argument is folded. The first match wins, and a
// missing header gives the same empty value as a blank one; hasHeader() tells them apart.
QByteArray ScriptedServer::Received::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers) {
        if (key == name.toLower()) {
            return value;
        }
    }
    return {};
}

bool ScriptedServer::Received::hasHeader(const QByteArray& name) const {
    for (const auto& entry : headers) {
        if (entry.first == name.toLower()) {
            return true;
        }
    }
    return false;
}

ScriptedServer::ScriptedServer() {
    connect(&m_server, &QTcpServer::newConnection, this, [this]() {
        // One signal may stand for several waiting connections, so the queue is drained until it
        // returns null.
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

bool ScriptedServer::listen() {
    // Port 0 lets the system pick a free port, so baseUrl() is meaningful only after this
    // succeeds.
    return m_server.listen(QHostAddress::LocalHost, 0);
}

QString ScriptedServer::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
}

void ScriptedServer::redirect(const QByteArray& path, int status, const QByteArray& location) {
    m_answers.insert(path, "HTTP/1.1 " + QByteArray::number(status) + " Redirect\r\nLocation: " +
                               location + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
}

void ScriptedServer::json(const QByteArray& path, const QByteArray& body) {
    answer(path, "application/json", body);
}

// With sized false there is no Content-Length, and the closing connection marks the end of the
// body.
void ScriptedServer::answer(const QByteArray& path, const QByteArray& contentType,
                            const QByteArray& body, bool sized) {
    const QByteArray length =
        sized ? "Content-Length: " + QByteArray::number(body.size()) + "\r\n" : QByteArray();
    m_answers.insert(path, "HTTP/1.1 200 OK\r\nContent-Type: " + contentType + "\r\n" + length +
                               "Connection: close\r\n\r\n" + body);
}

void ScriptedServer::serve(QTcpSocket* socket) {
    // A request can arrive in pieces, so the bytes so far are kept on the socket between calls.
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    socket->setProperty("buffer", buffer);
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0 || socket->property("answered").toBool()) {
        return;
    }
    socket->setProperty("answered", true);
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    Received request;
    const QList<QByteArray> first = lines.first().trimmed().split(' ');
    request.method = first.value(0);
    request.path = first.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0) {
            request.headers.append(
                {line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed()});
        }
    }
    m_received.append(request);
    // The match is exact and includes any query string, so "/a?x=1" does not find "/a".
    const QByteArray answer = m_answers.value(
        request.path, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    socket->write(answer);
    socket->disconnectFromHost();
}

} // namespace qemi::test
