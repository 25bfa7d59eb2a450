#pragma once

#include <QHttpMultiPart>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QUrl>

#include <optional>

class LocalPortal;

// One finished exchange with the portal.
struct PortalReply {
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;

    QByteArray header(const QByteArray& name) const;
    QJsonObject json() const; // empty when the body is not a JSON object
    // The value at a dotted path of the JSON body: "data.data.verify", "data.0.id".
    QJsonValue value(const QString& path) const;
};

// A part of a multipart/form-data body built by a test.
struct FormPart {
    FormPart() = default;
    FormPart(const QString& partName, const QByteArray& bytes, const QString& file = {})
        : name(partName), data(bytes), fileName(file) {}

    QString name;
    QByteArray data;
    QString fileName; // empty for text fields
};
Q_DECLARE_METATYPE(FormPart)

using Header = QPair<QByteArray, QByteArray>;
using Headers = QList<Header>;

// A small HTTP client for the portal's tests: each call waits until its reply has finished.
class PortalClient {
public:
    explicit PortalClient(const QUrl& base);

    void setSslConfiguration(const QSslConfiguration& configuration);

    PortalReply get(const QString& path, const Headers& headers = {});
    PortalReply postJson(const QString& path, const QJsonObject& body, const Headers& headers = {});
    PortalReply postForm(const QString& path, const QList<FormPart>& parts,
                         const Headers& headers = {});
    PortalReply send(const QByteArray& verb, const QString& path, const Headers& headers,
                     const QByteArray& body = {});

private:
    PortalReply wait(QNetworkReply* reply);

    QUrl m_base;
    QNetworkAccessManager m_manager;
    std::optional<QSslConfiguration> m_ssl;
};

// The headers of an API request: bearer token and device.
Headers apiHeaders(const QString& token, const QByteArray& hardwareId = "device-1");
// Headers of a lecture video request signed under the key.
Headers signedMediaHeaders(const QString& token, const QByteArray& key,
                           const QByteArray& noune = "1234567890");
