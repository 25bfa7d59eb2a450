#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>

namespace qemi {

class JsonReader;

// The records of GET /api/document/files. Every key is required: a document without one fails
// the whole list.

// One course-notes document of the student's batch.
struct Document {
    qint64 id = 0;
    QString fileName;    // the card's title
    QString filePath;    // the document's full address
    QString description; // an HTML fragment
    static Document fromJson(const JsonReader& json);

    // The text after the last "." of the address (the whole address when it has none), exactly
    // as written: "report.final.xlsx" -> "xlsx", "notes.PDF" -> "PDF".
    QString documentType() const;
    static QString documentType(const QString& filePath);

    bool operator==(const Document&) const = default;
};

// The response body; success and message are checked, not kept.
struct CourseNotesApiResponse {
    QList<Document> data;
    static CourseNotesApiResponse fromJson(const QJsonValue& body);
};

} // namespace qemi
