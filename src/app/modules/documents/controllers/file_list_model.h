#pragma once

#include "app/core/synced_list_model.h"
#include "app/data/models/user_files_model.h"

#include <QList>
#include <qqmlintegration.h>

namespace qemi {

// The rows of the student's files, in the received order. A new list changes only what differs
// from the rows shown, so a row keeps its place (and its download indicator) across a refresh.
class FileListModel : public qemi::SyncedListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the files controller")
public:
    enum Role {
        FileIdRole = Qt::UserRole + 1,
        FileNameRole,
        TypeRole,
        IconRole, // under assets/images, chosen by the type
        DateRole, // the date cell's text
        DownloadTokenRole
    };
    Q_ENUM(Role)

    using SyncedListModel::SyncedListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setFiles(const QList<FileData>& files);
    const QList<FileData>& rows() const { return m_rows; }

private:
    QList<FileData> m_rows;
};

} // namespace qemi
