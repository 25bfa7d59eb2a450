/*
 * Builds responses, looks up headers and writes a response out as HTTP/1.1 bytes. The ready-made
 * errors go through error() and json() to bytes(), which sets the status, body and Content-Type in
 * one place. An endpoint may still change the result, since the status line and a default
 * Content-Length are worked out only in serializeResponse.
 */
#include "http_exchange.h"

#include <QJsonDocument>

namespace {

// Ignores case, as HTTP header names do, and returns the first match. An absent header and one
// with an empty value both give an empty array.
QByteArray findHeader(const HeaderList& headers, const QByteArray& name) {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

} // namespace

QByteArray HttpRequest::header(const QByteArray& lowerName) const {
    return findHeader(headers, lowerName);
}

bool HttpRequest::hasHeader(const QByteArray& lowerName) const {
    for (const auto& entry : headers) {
        if (entry.first == lowerName)
            return true;
    }
    return false;
}

// Replaces the first header of that name in any case, so setting Content-Type again does not add a
// second line. The existing spelling and position stay.
void HttpResponse::setHeader(const QByteArray& name, const QByteArray& value) {
    for (auto& entry : headers) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0) {
            entry.second = value;
            return;
        }
    }
    headers.append({name, value});
}

QByteArray HttpResponse::header(const QByteArray& name) const {
    return findHeader(headers, name);
}

HttpResponse HttpResponse::json(const QJsonObject& object, int status) {
    return bytes(QJsonDocument(object).toJson(QJsonDocument::Compact), "application/json", status);
}

// The reason key is left out when empty, so a client can test for its presence; invalidDevice() is
// the caller here that fills it.
HttpResponse HttpResponse::error(int status, const QString& message, const QString& reason) {
    QJsonObject body{{"success", false}, {"message", message}};
    if (!reason.isEmpty())
        body.insert("reason", reason);
    return json(body, status);
}

HttpResponse HttpResponse::unauthenticated() {
    return error(401, QStringLiteral("Unauthenticated."));
}

HttpResponse HttpResponse::invalidDevice() {
    return error(403, QStringLiteral("This account is registered on another device."),
                 QStringLiteral("INVALID_DEVICE"));
}

HttpResponse HttpResponse::notFound() {
    return error(404, QStringLiteral("Not Found."));
}

HttpResponse HttpResponse::html(const QString& page, int status) {
    return bytes(page.toUtf8(), "text/html; charset=utf-8", status);
}

HttpResponse HttpResponse::bytes(const QByteArray& body, const QByteArray& contentType,
                                 int status) {
    HttpResponse response;
    response.status = status;
    response.body = body;
    response.setHeader("Content-Type", contentType);
    return response;
}

QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 206:
        return "Partial Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 304:
        return "Not Modified";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 413:
        return "Payload Too Large";
    case 416:
        return "Range Not Satisfiable";
    case 419:
        return "Page Expired";
    case 422:
        return "Unprocessable Content";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    case 504:
        return "Gateway Timeout";
    default:
        // Codes not listed still need a phrase: 299 gives "OK" and 418 gives "Error".
        return status < 400 ? "OK" : "Error";
    }
}

// Writes the status line, the headers, a blank line and the body. With headOnly the body is left
// out but the headers stay as for the full answer, as a HEAD request expects.
QByteArray serializeResponse(const HttpResponse& response, bool headOnly, bool closeConnection) {
    QByteArray out;
    // 256 is only a starting allowance for the status line and headers; the array grows if they
    // need more.
    out.reserve(256 + (headOnly ? 0 : response.body.size()));
    out += "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) +
           "\r\n";
    bool hasLength = false;
    for (const auto& [name, value] : response.headers) {
        // A length set by the endpoint is sent unchanged and suppresses the computed one, so two
        // lengths never go out from here.
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
            hasLength = true;
        out += name + ": " + value + "\r\n";
    }
    // Counts the full body even with headOnly: a 500-byte page still announces 500.
    if (!hasLength)
        out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    // This only announces what happens to the connection; closing it is up to the caller.
    out += closeConnection ? "Connection: close\r\n" : "Connection: keep-alive\r\n";
    out += "\r\n";
    if (!headOnly)
        out += response.body;
    return out;
}
