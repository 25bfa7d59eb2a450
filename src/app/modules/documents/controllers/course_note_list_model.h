#pragma once

#include "app/core/synced_list_model.h"
#include "app/data/models/course_notes_model.h"

#include <QList>
#include <qqmlintegration.h>

namespace qemi {

// The cards of the course notes, one per document in the received order. A new list changes
// only what differs from the cards shown.
class CourseNoteListModel : public qemi::SyncedListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the course notes controller")
public:
    enum Role {
        DocumentIdRole = Qt::UserRole + 1,
        FileNameRole,
        FilePathRole,
        DescriptionRole, // an HTML fragment
        TypeRole,        // the text after the address's last "."
        ViewLabelRole    // the card's button: "View PDF"
    };
    Q_ENUM(Role)

    using SyncedListModel::SyncedListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setDocuments(const QList<Document>& documents);
    const QList<Document>& rows() const { return m_rows; }

private:
    QList<Document> m_rows;
};

} // namespace qemi
