#pragma once

#include "app/common/rest/request_body.h"

#include <QList>
#include <QString>

class QHttpMultiPart;

namespace qemi {

// One part of a multipart/form-data body: a text field, or a file sent under its own name (the
// last component of its path) as application/octet-stream.
struct FormPart {
    QString name;
    QString text;     // text fields
    QString filePath; // file parts
    bool isFile = false;

    static FormPart field(const QString& name, const QString& text) {
        return {name, text, QString(), false};
    }
    static FormPart file(const QString& name, const QString& path) {
        return {name, QString(), path, true};
    }
};

// One text part per field, in order (each value as its text form).
QList<FormPart> fieldParts(const FormFields& fields);

// Builds the body in the order of parts; files are streamed from disk. Returns null, with the
// reason in error, when a file cannot be opened.
QHttpMultiPart* buildMultipart(const QList<FormPart>& parts, QString* error);

} // namespace qemi
