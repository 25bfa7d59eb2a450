#pragma once

#include <QAbstractListModel>
#include <QList>
#include <algorithm>
#include <qqmlintegration.h>

namespace qemi {

// A list model whose rows follow a new list with the fewest changes: rows of the same key are
// updated in place (and only when a value changed), new keys inserted, gone ones removed, moved
// ones moved. A poll that brings the same list changes nothing on screen, and a view keeps its
// delegates, their state and its scroll position.
class SyncedListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
public:
    using QAbstractListModel::QAbstractListModel;

signals:
    void countChanged();

protected:
    // Brings rows to next. Row needs operator==; keyOf(row) names the thing a row shows.
    template <class Row, class KeyOf>
    void syncRows(QList<Row>& rows, const QList<Row>& next, KeyOf keyOf) {
        const int before = static_cast<int>(rows.size());
        const auto countOf = [&keyOf](auto first, auto last, const auto& key) {
            return std::count_if(first, last, [&](const Row& r) { return keyOf(r) == key; });
        };
        // Rows whose key is gone (or is there fewer times than shown) leave first.
        for (qsizetype i = rows.size() - 1; i >= 0; --i) {
            const auto key = keyOf(rows.at(i));
            if (countOf(rows.cbegin(), rows.cbegin() + i + 1, key) >
                countOf(next.cbegin(), next.cend(), key)) {
                beginRemoveRows({}, static_cast<int>(i), static_cast<int>(i));
                rows.removeAt(i);
                endRemoveRows();
            }
        }
        // Then every position takes its row: in place, moved up from further down, or inserted.
        for (qsizetype i = 0; i < next.size(); ++i) {
            const int row = static_cast<int>(i);
            const auto key = keyOf(next.at(i));
            if (i >= rows.size() || keyOf(rows.at(i)) != key) {
                qsizetype at = -1;
                for (qsizetype k = i + 1; k < rows.size(); ++k) {
                    if (keyOf(rows.at(k)) == key) {
                        at = k;
                        break;
                    }
                }
                if (at < 0) {
                    beginInsertRows({}, row, row);
                    rows.insert(i, next.at(i));
                    endInsertRows();
                    continue;
                }
                beginMoveRows({}, static_cast<int>(at), static_cast<int>(at), {}, row);
                rows.move(at, i);
                endMoveRows();
            }
            if (!(rows.at(i) == next.at(i))) {
                rows[i] = next.at(i);
                emit dataChanged(index(row), index(row));
            }
        }
        if (rows.size() > next.size()) {
            beginRemoveRows({}, static_cast<int>(next.size()), static_cast<int>(rows.size()) - 1);
            rows.resize(next.size());
            endRemoveRows();
        }
        if (rows.size() != before) {
            emit countChanged();
        }
    }
};

} // namespace qemi
