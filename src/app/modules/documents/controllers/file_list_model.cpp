/*
 * Presents the student's files to QML as a flat list. setFiles brings m_rows in line with a
 * received list, and data answers from the FileData in that row; the icon and the date text are
 * worked out on each read and not stored.
 */
#include "app/modules/documents/controllers/file_list_model.h"

#include "app/modules/documents/controllers/files_controller.h"

namespace qemi {

int FileListModel::rowCount(const QModelIndex& parent) const {
    // Rows have no children, so a valid parent has a count of zero.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant FileListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size()) {
        return {};
    }
    const FileData& f = m_rows.at(index.row());
    switch (role) {
    case FileIdRole:
        return f.id;
    case FileNameRole:
        return f.fileName;
    case TypeRole:
        return f.type;
    case IconRole:
        return FileData::iconFor(f.type);
    case DateRole:
        return FilesController::dateText(f.date);
    case DownloadTokenRole:
        return f.downloadToken;
    default:
        return {};
    }
}

QHash<int, QByteArray> FileListModel::roleNames() const {
    return {{FileIdRole, "fileId"}, {FileNameRole, "fileName"},
            {TypeRole, "type"},     {IconRole, "icon"},
            {DateRole, "date"},     {DownloadTokenRole, "downloadToken"}};
}

// Entries are matched by id, so a renamed file still counts as the same row.
void FileListModel::setFiles(const QList<FileData>& files) {
    syncRows(m_rows, files, [](const FileData& f) { return f.id; });
}

} // namespace qemi
