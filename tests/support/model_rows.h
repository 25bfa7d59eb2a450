#pragma once

#include <QAbstractItemModel>
#include <QVariantList>
#include <QVariantMap>

namespace qemi::test {

// A list model's rows as QML reads them: one map per row, keyed by the role names.
inline QVariantList modelRows(const QAbstractItemModel* model) {
    QVariantList rows;
    if (!model) {
        return rows;
    }
    const QHash<int, QByteArray> roles = model->roleNames();
    for (int row = 0; row < model->rowCount(); ++row) {
        QVariantMap values;
        for (auto role = roles.cbegin(); role != roles.cend(); ++role) {
            values.insert(QString::fromUtf8(role.value()), model->index(row, 0).data(role.key()));
        }
        rows.append(values);
    }
    return rows;
}

} // namespace qemi::test
