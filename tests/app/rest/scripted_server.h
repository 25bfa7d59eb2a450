#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTcpServer>

namespace qemi::test {

// A tiny HTTP/1.1 server on 127.0.0.1 that answers each path with a fixed answer and records the
// heads of the requests it received (for redirects, which the local portal does not make).
class ScriptedServer : public QObject {
    Q_OBJECT
public:
    struct Received {
        QByteArray method;
        QByteArray path;
        QList<QPair<QByteArray, QByteArray>> headers; // names in lower case
        QByteArray header(const QByteArray& name) const;
        bool hasHeader(const QByteArray& name) const;
    };

    ScriptedServer();
    bool listen();
    QString baseUrl() const;
    // Answers path with a redirect to location.
    void redirect(const QByteArray& path, int status, const QByteArray& location);
    // Answers path with a JSON body.
    void json(const QByteArray& path, const QByteArray& body);
    // Answers path with a body of the given type; unsized: without Content-Length, the body
    // ending with the connection.
    void answer(const QByteArray& path, const QByteArray& contentType, const QByteArray& body,
                bool sized = true);
    QList<Received> received() const { return m_received; }

private:
    void serve(class QTcpSocket* socket);
    QTcpServer m_server;
    QHash<QByteArray, QByteArray> m_answers;
    QList<Received> m_received;
};

} // namespace qemi::test
