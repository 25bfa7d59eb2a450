/*
 * Turns a list of menu maps into model rows and answers QML's role reads from them. keyOf is the
 * link between a role and a map key: data reads values through it and roleNames derives the QML
 * names from it. setItems brings m_rows in line with a new list through syncRows, and rowCount,
 * data and get read the result.
 */
#include "app/modules/home/controllers/menu_list_model.h"

namespace qemi {

namespace {

// Each role reads the item's key of the same meaning.
const char* keyOf(int role) {
    switch (role) {
    case MenuListModel::EntryIdRole:
        return "id";
    case MenuListModel::TitleRole:
        return "title";
    case MenuListModel::HeadingRole:
        return "heading";
    case MenuListModel::RouteRole:
        return "route";
    case MenuListModel::IconImageRole:
        return "iconImage";
    case MenuListModel::IsSelectedRole:
        return "isSelected";
    case MenuListModel::ExpandsRole:
        return "expands";
    case MenuListModel::HiddenRole:
        return "hidden";
    default:
        return nullptr;
    }
}

} // namespace

int MenuListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant MenuListModel::data(const QModelIndex& index, int role) const {
    const char* key = keyOf(role);
    // Roles without a key, such as Qt::DisplayRole, give an invalid value, as does a row outside
    // the list.
    if (!key || !index.isValid() || index.row() < 0 || index.row() >= m_rows.size()) {
        return {};
    }
    const QVariant value = m_rows.at(index.row()).value(QLatin1String(key));
    if (value.isValid()) {
        return value;
    }
    // An item without the key reads as its type's empty value, as QML expects of a role.
    return role == IsSelectedRole || role == ExpandsRole || role == HiddenRole ? QVariant(false)
                                                                               : QVariant();
}

QHash<int, QByteArray> MenuListModel::roleNames() const {
    QHash<int, QByteArray> names;
    // Relies on the roles being consecutive with HiddenRole last; a role added after it would get
    // no QML name. EntryIdRole alone is named apart from its key, since id is reserved in QML.
    for (int role = EntryIdRole; role <= HiddenRole; ++role) {
        names.insert(role, role == EntryIdRole ? QByteArray("entryId") : QByteArray(keyOf(role)));
    }
    return names;
}

QVariantMap MenuListModel::get(int row) const {
    return row >= 0 && row < m_rows.size() ? m_rows.at(row) : QVariantMap();
}

void MenuListModel::setItems(const QVariantList& items) {
    QList<QVariantMap> next;
    next.reserve(items.size());
    for (const QVariant& item : items) {
        next.append(item.toMap());
    }
    // Rows are identified by id; a map without one counts as 0, which is also Home's id.
    syncRows(m_rows, next,
             [](const QVariantMap& item) { return item.value(QStringLiteral("id")).toInt(); });
}

} // namespace qemi
