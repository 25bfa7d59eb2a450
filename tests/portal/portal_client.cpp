/*
 * Sends HTTP requests to a base URL and blocks until each has finished, so a test can read the
 * answer on its next line. The public calls resolve the path against the base, add headers and the
 * optional TLS configuration, and pass the reply to wait(), which copies what arrived into a plain
 * PortalReply. Waiting runs a local event loop, so a server object living in the same thread can
 * answer meanwhile.
 */
#include "portal_client.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMessageAuthenticationCode>
#include <QNetworkRequest>
#include <QTimer>

// Gives the first match; an absent header and an empty one both come back as an empty array.
QByteArray PortalReply::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QJsonObject PortalReply::json() const {
    return QJsonDocument::fromJson(body).object();
}

// A number indexes only when the current value is an array; otherwise it is looked up as a key.
// "data.0.id" takes the key data, its element 0, then id. Once a step is missing the value is
// undefined and stays so.
QJsonValue PortalReply::value(const QString& path) const {
    QJsonValue current = json();
    for (const QString& step : path.split(QLatin1Char('.'))) {
        bool isIndex = false;
        const int index = step.toInt(&isIndex);
        current = isIndex && current.isArray() ? current.toArray().at(index)
                                               : current.toObject().value(step);
    }
    return current;
}

PortalClient::PortalClient(const QUrl& base) : m_base(base) {}

void PortalClient::setSslConfiguration(const QSslConfiguration& configuration) {
    m_ssl = configuration;
}

PortalReply PortalClient::get(const QString& path, const Headers& headers) {
    return send("GET", path, headers);
}

PortalReply PortalClient::postJson(const QString& path, const QJsonObject& body,
                                   const Headers& headers) {
    Headers all = headers;
    // Appended last because setRawHeader replaces an earlier value of the same name, so this type
    // wins over one given by the caller.
    all.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
    return send("POST", path, all, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

PortalReply PortalClient::postForm(const QString& path, const QList<FormPart>& parts,
                                   const Headers& headers) {
    auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const auto& part : parts) {
        QHttpPart http;
        QByteArray disposition = "form-data; name=\"" + part.name.toUtf8() + '"';
        if (!part.fileName.isEmpty()) {
            disposition += "; filename=\"" + part.fileName.toUtf8() + '"';
            http.setHeader(QNetworkRequest::ContentTypeHeader, "application/octet-stream");
        }
        http.setHeader(QNetworkRequest::ContentDispositionHeader, disposition);
        http.setBody(part.data);
        multipart->append(http);
    }
    QNetworkRequest request(m_base.resolved(QUrl(path)));
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    if (m_ssl)
        request.setSslConfiguration(*m_ssl);
    QNetworkReply* reply = m_manager.post(request, multipart);
    // The multipart must live until the upload is done; as a child of the reply it goes with it,
    // through deleteLater() in wait().
    multipart->setParent(reply);
    return wait(reply);
}

PortalReply PortalClient::send(const QByteArray& verb, const QString& path, const Headers& headers,
                               const QByteArray& body) {
    QNetworkRequest request(m_base.resolved(QUrl(path)));
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    if (m_ssl)
        request.setSslConfiguration(*m_ssl);
    return wait(m_manager.sendCustomRequest(request, verb, body));
}

PortalReply PortalClient::wait(QNetworkReply* reply) {
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    guard.start(15000);
    // A reply that finished before the connections were made emits nothing more, and the loop
    // would then run until the guard fires.
    if (!reply->isFinished())
        loop.exec();
    PortalReply result;
    // Still unfinished means the 15 seconds ran out. The timeout is recorded by hand, since
    // abort() reports a cancelled operation.
    if (!reply->isFinished()) {
        reply->abort();
        result.error = QNetworkReply::TimeoutError;
    } else {
        result.error = reply->error();
    }
    // Stays 0 when no HTTP status line was received.
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = reply->readAll();
    result.headers = reply->rawHeaderPairs();
    reply->deleteLater();
    return result;
}

Headers apiHeaders(const QString& token, const QByteArray& hardwareId) {
    return {{"Accept", "application/json"},
            {"Authorization", "Bearer " + token.toUtf8()},
            {"Hardware-Id", hardwareId}};
}

Headers signedMediaHeaders(const QString& token, const QByteArray& key, const QByteArray& noune) {
    // HMAC-SHA256 with noune as the message, written as lower-case hex.
    const QByteArray hash =
        QMessageAuthenticationCode::hash(noune, key, QCryptographicHash::Sha256).toHex();
    return {{"authorization", "Bearer " + token.toUtf8()}, {"noune", noune}, {"hash", hash}};
}
