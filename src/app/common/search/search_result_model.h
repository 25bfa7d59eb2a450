#pragma once

#include "app/core/synced_list_model.h"

#include <QList>
#include <QString>
#include <qqmlintegration.h>

namespace qemi {

// The header search's results as rows, grouped by kind (the group's name is a role, so the view
// heads each group): the title and a line of its description as HTML with the matching words in
// bold (escaped text, never the portal's own markup), and whether the row is the one Up and Down
// moved to.
class SearchResultModel : public qemi::SyncedListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the search controller")
public:
    struct Row {
        int kind = 0;
        QString group;
        QString key;
        QString id;    // the kind and the key: what names the row among all
        QString title; // as written, for a screen reader
        QString titleMarkup;
        QString detailMarkup;
        bool groupStart = false; // the first row of its group: the group's heading shows above
        bool current = false;
        bool operator==(const Row&) const = default;
    };
    enum Role {
        KindRole = Qt::UserRole + 1,
        GroupRole,
        TitleRole,
        TitleMarkupRole,
        DetailRole,
        GroupStartRole,
        CurrentRole
    };
    Q_ENUM(Role)

    using SyncedListModel::SyncedListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setRows(const QList<Row>& rows);
    const QList<Row>& rows() const { return m_rows; }

private:
    QList<Row> m_rows;
};

} // namespace qemi
