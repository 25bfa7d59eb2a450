/*
 * Parses the course notes list strictly and derives a document's type from its address.
 */
#include "app/data/models/course_notes_model.h"

#include "app/data/json_reader.h"

namespace qemi {

Document Document::fromJson(const JsonReader& json) {
    Document d;
    d.id = json.requiredInt(QStringLiteral("id"));
    d.fileName = json.requiredString(QStringLiteral("file_name"));
    d.filePath = json.requiredString(QStringLiteral("file_path"));
    d.description = json.requiredString(QStringLiteral("description"));
    return d;
}

QString Document::documentType() const {
    return documentType(filePath);
}

QString Document::documentType(const QString& filePath) {
    // Without a dot lastIndexOf gives -1, so the text is taken from position 0, the whole address.
    // For "a.pdf" the dot is at 1 and the text starts at 2, giving "pdf"; an address ending in a
    // dot gives an empty type.
    return filePath.mid(filePath.lastIndexOf(QLatin1Char('.')) + 1);
}

CourseNotesApiResponse CourseNotesApiResponse::fromJson(const QJsonValue& body) {
    const JsonReader json = JsonReader::root(body);
    json.validate(QStringLiteral("success"), JsonReader::Kind::Bool);
    json.validate(QStringLiteral("message"), JsonReader::Kind::String);
    CourseNotesApiResponse r;
    r.data = json.requiredList<Document>(QStringLiteral("data"), &Document::fromJson);
    return r;
}

} // namespace qemi
