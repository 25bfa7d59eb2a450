#pragma once

#include "app/core/synced_list_model.h"

#include <QList>
#include <QVariantList>
#include <QVariantMap>
#include <qqmlintegration.h>

namespace qemi {

// A menu's entries (the sidebar's, or the mobile tiles') as rows with roles. The menu itself
// stays a list of items (maps with the keys id, title, heading, route, iconImage, isSelected,
// expands and hidden) held by the home controller; this follows it, so a click that changes
// the selection redraws only the two entries whose mark changed.
class MenuListModel : public qemi::SyncedListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the home controller")
public:
    enum Role {
        EntryIdRole = Qt::UserRole + 1,
        TitleRole,
        HeadingRole,
        RouteRole,
        IconImageRole,
        IsSelectedRole,
        ExpandsRole, // the entry opens in place (Videos)
        HiddenRole   // the sidebar keeps it out of sight
    };
    Q_ENUM(Role)

    using SyncedListModel::SyncedListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The item at row, as the menu's operations take it; an empty map outside the rows.
    Q_INVOKABLE QVariantMap get(int row) const;
    void setItems(const QVariantList& items);

private:
    QList<QVariantMap> m_rows;
};

} // namespace qemi
