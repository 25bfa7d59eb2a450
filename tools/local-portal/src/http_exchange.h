#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrlQuery>

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

// A request as the portal's handlers see it; header names are lower case.
struct HttpRequest {
    QByteArray method;
    QString path;
    QUrlQuery query;
    HeaderList headers;
    QByteArray body;
    QHostAddress peer;

    QByteArray header(const QByteArray& lowerName) const;
    bool hasHeader(const QByteArray& lowerName) const;
};

// An answer before it goes on the wire.
struct HttpResponse {
    int status = 200;
    HeaderList headers;
    QByteArray body;

    void setHeader(const QByteArray& name, const QByteArray& value);
    QByteArray header(const QByteArray& name) const;

    static HttpResponse json(const QJsonObject& object, int status = 200);
    // {"success":false,"message":...} plus "reason" when given.
    static HttpResponse error(int status, const QString& message, const QString& reason = {});
    static HttpResponse unauthenticated();
    static HttpResponse invalidDevice();
    static HttpResponse notFound();
    static HttpResponse html(const QString& page, int status = 200);
    static HttpResponse bytes(const QByteArray& body, const QByteArray& contentType,
                              int status = 200);
};

QByteArray reasonPhrase(int status);
// The status line, headers (with Content-Length) and body, ready for the socket.
QByteArray serializeResponse(const HttpResponse& response, bool headOnly, bool closeConnection);
