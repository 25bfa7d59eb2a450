#pragma once

#include "app/data/models/quiz_response.h"

#include "app/core/synced_list_model.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <qqmlintegration.h>

namespace qemi {

// The values one quiz card shows, worked out from a Quiz of the list.
struct QuizCardValues {
    int quizId = 0;
    QString title;
    QString description;
    QString time;
    QString dueDate; // formatted; empty when the portal's date does not parse
    QString status;  // "Not Submitted", "Submitted", "Expired" or "Waiting to be sent"
    QString marks;   // the obtained marks, or "NA"
    QString result;  // the verdict, or "NA"

    bool operator==(const QuizCardValues&) const = default;

    static QuizCardValues from(const Quiz& quiz, const QDateTime& now);
};

// The rows of the quiz list. A new list changes only what differs from the rows shown: rows of
// the same quiz are updated in place (and only when a value changed), new quizzes are inserted,
// gone ones removed, so a poll that brings the same list changes nothing on screen.
class QuizListModel : public qemi::SyncedListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the quiz controller")
public:
    enum Role {
        QuizIdRole = Qt::UserRole + 1,
        TitleRole,
        DescriptionRole,
        TimeRole,
        DueDateRole,
        StatusRole,
        MarksRole,
        ResultRole,
        IsOpenRole,          // "Start" instead of the status chip
        IsExpiredRole,       // the chip in red
        PassedRole,          // the marks line in green
        ShowMarksRole,       // the marks line of the wide card
        ShowMarksNarrowRole, // the marks line of the narrow card
        IsWaitingRole        // the answers wait to be sent again: the chip in blue
    };
    Q_ENUM(Role)

    using SyncedListModel::SyncedListModel;

    // The status of a quiz at the time now: "Expired", "Submitted" or "Not Submitted".
    static QString getQuizStatus(const Quiz& quiz, const QDateTime& now);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // waiting: the quizzes whose answers wait to be sent again; their cards say so until the
    // portal has them.
    void setQuizzes(const QList<Quiz>& quizzes, const QDateTime& now,
                    const QSet<qint64>& waiting = {});
    const QList<QuizCardValues>& rows() const { return m_rows; }

private:
    QList<QuizCardValues> m_rows;
};

} // namespace qemi
