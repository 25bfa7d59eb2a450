/*
 * Turns a list of form parts into a QHttpMultiPart. Text values are held in memory, while files
 * are handed over as open devices and read during sending. One unreadable file gives up the whole
 * body.
 */
#include "app/common/rest/multipart_form.h"

#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <memory>

namespace qemi {
namespace {

// A name inside a quoted header parameter: quotes and line breaks would end it early.
QByteArray quoted(const QString& text) {
    // For example, the name a"b is sent as "a%22b".
    QByteArray bytes = text.toUtf8();
    bytes.replace('"', "%22");
    bytes.replace('\r', "%0D");
    bytes.replace('\n', "%0A");
    return '"' + bytes + '"';
}

} // namespace

QHttpMultiPart* buildMultipart(const QList<FormPart>& parts, QString* error) {
    auto multipart = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
    for (const FormPart& part : parts) {
        QHttpPart http;
        const QByteArray disposition = "form-data; name=" + quoted(part.name);
        if (part.isFile) {
            // The multipart object owns the file, because setBodyDevice does not take ownership
            // and the device must stay open until the body is sent.
            auto* file = new QFile(part.filePath, multipart.get());
            if (QFileInfo(part.filePath).isDir() || !file->open(QIODevice::ReadOnly)) {
                if (error) {
                    *error = QStringLiteral("the file to upload could not be read");
                }
                // Leaving here destroys the multipart object, and with it the files opened for
                // earlier parts.
                return nullptr;
            }
            http.setRawHeader("Content-Disposition",
                              disposition +
                                  "; filename=" + quoted(QFileInfo(part.filePath).fileName()));
            http.setRawHeader("Content-Type", "application/octet-stream");
            http.setBodyDevice(file);
        } else {
            http.setRawHeader("Content-Disposition", disposition);
            http.setBody(part.text.toUtf8());
        }
        multipart->append(http);
    }
    // The caller owns the result and must keep it alive until the request has finished.
    return multipart.release();
}

QList<FormPart> fieldParts(const FormFields& fields) {
    QList<FormPart> parts;
    parts.reserve(fields.size());
    for (const auto& [name, value] : fields) {
        parts.append(FormPart::field(name, value.toString()));
    }
    return parts;
}

} // namespace qemi
