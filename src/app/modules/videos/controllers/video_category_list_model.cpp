/*
 * Presents the categories to QML as a flat list with one role per field, and takes changes as a
 * complete new list.
 */
#include "app/modules/videos/controllers/video_category_list_model.h"

namespace qemi {

int VideoCategoryListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant VideoCategoryListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size()) {
        return {};
    }
    const VideoCategory& c = m_rows.at(index.row());
    switch (role) {
    case TitleRole:
        return c.title;
    case CategoryIdRole:
        return c.categoryId;
    case BatchIdRole:
        return c.batchId;
    case VideosRole:
        return c.videos;
    default:
        return {};
    }
}

QHash<int, QByteArray> VideoCategoryListModel::roleNames() const {
    return {{TitleRole, "title"},
            {CategoryIdRole, "categoryId"},
            {BatchIdRole, "batchId"},
            {VideosRole, "videos"}};
}

// The category id tells syncRows which old and new rows are the same category, so ids must be
// unique within the list.
void VideoCategoryListModel::setCategories(const QList<VideoCategory>& categories) {
    syncRows(m_rows, categories, [](const VideoCategory& c) { return c.categoryId; });
}

} // namespace qemi
