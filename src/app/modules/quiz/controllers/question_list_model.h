#pragma once

#include "app/core/synced_list_model.h"
#include "app/data/models/quiz_detail.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <qqmlintegration.h>

namespace qemi {

// What one question of an attempt shows.
struct QuestionValues {
    QString heading;     // "Q2) " and the question
    QStringList options; // as the portal wrote them: the answer a choice sends
    QStringList labels;  // "A) " and the option, and so on

    bool operator==(const QuestionValues&) const = default;
};

// The questions of the quiz being attempted, in the portal's order.
class QuestionListModel : public qemi::SyncedListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the quiz controller")
public:
    enum Role { HeadingRole = Qt::UserRole + 1, OptionsRole, LabelsRole };
    Q_ENUM(Role)

    using SyncedListModel::SyncedListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setQuestions(const QList<Question>& questions);
    const QList<QuestionValues>& rows() const { return m_rows; }

private:
    QList<QuestionValues> m_rows;
};

} // namespace qemi
