#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>

namespace qemi {

class JsonReader;

// The records of GET /api/users/certificates. Every key is required: a certificate without one
// fails the whole list.

// One certificate: the address of its image, and the name and type a saved copy takes.
struct Certificate {
    QString filePath;
    QString fileName;
    QString type;
    static Certificate fromJson(const JsonReader& json);
};

// The response body; success and message are checked, not kept.
struct CertificatesResponse {
    QList<Certificate> data;
    static CertificatesResponse fromJson(const QJsonValue& body);
};

} // namespace qemi
