#pragma once

#include "http_exchange.h"

#include <QAbstractHttpServer>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QTcpSocket>

#include <functional>

// Where one answer goes: the connection of its request. The connection may be gone by the time a
// delayed answer is ready; the answer is then dropped.
class ReplyChannel {
public:
    ReplyChannel() = default;
    ReplyChannel(QTcpSocket* socket, bool headOnly, bool closeAfter);

    void send(const HttpResponse& response) const;
    // Writes the headers and the first half of the body, then closes the connection.
    void sendTruncated(const HttpResponse& response) const;

private:
    QPointer<QTcpSocket> m_socket;
    bool m_headOnly = false;
    bool m_closeAfter = false;
};

// Qt's HTTP server stripped to its parser: each parsed request goes to one handler, which answers
// through a ReplyChannel now or later.
class PortalHttpServer : public QAbstractHttpServer {
    Q_OBJECT

public:
    using Handler = std::function<void(const HttpRequest&, const ReplyChannel&)>;

    explicit PortalHttpServer(Handler handler, QObject* parent = nullptr);

    // The connections that carried at least one request since the start, by the User-Agent of
    // their first request ("" when it had none).
    QMap<QByteArray, int> connectionsByAgent() const { return m_connectionsByAgent; }

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    void countConnection(QTcpSocket* socket, const QByteArray& agent);

    Handler m_handler;
    QSet<const QTcpSocket*> m_seen; // open connections already counted
    QMap<QByteArray, int> m_connectionsByAgent;
};
