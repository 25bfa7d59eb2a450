/*
 * Presents the course-note documents to QML as a flat list. setDocuments brings m_rows in line
 * with a received list, and data answers each role from the Document in that row, taking the
 * button's label from CourseNotesController.
 */
#include "app/modules/documents/controllers/course_note_list_model.h"

#include "app/modules/documents/controllers/course_notes_controller.h"

namespace qemi {

int CourseNoteListModel::rowCount(const QModelIndex& parent) const {
    // Rows have no children, so a valid parent has a count of zero.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant CourseNoteListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size()) {
        return {};
    }
    const Document& d = m_rows.at(index.row());
    switch (role) {
    case DocumentIdRole:
        return d.id;
    case FileNameRole:
        return d.fileName;
    case FilePathRole:
        return d.filePath;
    case DescriptionRole:
        return d.description;
    case TypeRole:
        return d.documentType();
    case ViewLabelRole:
        return CourseNotesController::viewLabel(d.documentType());
    default:
        return {};
    }
}

QHash<int, QByteArray> CourseNoteListModel::roleNames() const {
    return {
        {DocumentIdRole, "documentId"},   {FileNameRole, "fileName"}, {FilePathRole, "filePath"},
        {DescriptionRole, "description"}, {TypeRole, "type"},         {ViewLabelRole, "viewLabel"}};
}

// The id decides whether an old and a new entry are the same card, whatever else in them changed.
void CourseNoteListModel::setDocuments(const QList<Document>& documents) {
    syncRows(m_rows, documents, [](const Document& d) { return d.id; });
}

} // namespace qemi
