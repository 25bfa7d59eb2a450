#pragma once

#include "app/core/synced_list_model.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <qqmlintegration.h>

namespace qemi {

// One course category of the catalogue. Its row is its index: the one the lecture fetch names.
struct VideoCategory {
    QString title;
    int categoryId = 0;
    int batchId = 0;
    // The category's lectures once fetched, each as the player opens it ({videoId, title,
    // batchId, categoryId, description, videoPath, notes}); empty before.
    QVariantList videos;

    bool operator==(const VideoCategory&) const = default;
};

// The catalogue's categories in the portal's order. Lectures that arrive change only their own
// row, so every tile keeps its state (open or closed) and nothing else is redrawn.
class VideoCategoryListModel : public qemi::SyncedListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the video catalogue")
public:
    enum Role { TitleRole = Qt::UserRole + 1, CategoryIdRole, BatchIdRole, VideosRole };
    Q_ENUM(Role)

    using SyncedListModel::SyncedListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setCategories(const QList<VideoCategory>& categories);
    const QList<VideoCategory>& rows() const { return m_rows; }

private:
    QList<VideoCategory> m_rows;
};

} // namespace qemi
