/*
 * Serves the rows of a flat list to QML. setRows() brings the kept rows in line with a new list,
 * and rowCount() and data() answer from those. A delegate reaches a value by its name in
 * roleNames(), so a new role needs an entry there as well as a case in data().
 */
#include "app/common/search/search_result_model.h"

namespace qemi {

int SearchResultModel::rowCount(const QModelIndex& parent) const {
    // Rows have no children, so a valid parent counts none.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant SearchResultModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size()) {
        return {};
    }
    const Row& row = m_rows.at(index.row());
    switch (role) {
    case KindRole:
        return row.kind;
    case GroupRole:
        return row.group;
    case TitleRole:
        return row.title;
    case TitleMarkupRole:
        return row.titleMarkup;
    case DetailRole:
        return row.detailMarkup;
    case GroupStartRole:
        return row.groupStart;
    case CurrentRole:
        return row.current;
    default:
        return {};
    }
}

QHash<int, QByteArray> SearchResultModel::roleNames() const {
    return {{KindRole, "kind"},           {GroupRole, "group"},
            {TitleRole, "title"},         {TitleMarkupRole, "titleMarkup"},
            {DetailRole, "detailMarkup"}, {GroupStartRole, "groupStart"},
            {CurrentRole, "current"}};
}

void SearchResultModel::setRows(const QList<Row>& rows) {
    // The lambda gives a row's identity. It is the id, not the key, so equal keys of two kinds
    // stay two rows.
    syncRows(m_rows, rows, [](const Row& row) { return row.id; });
}

} // namespace qemi
