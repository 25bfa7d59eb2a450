#pragma once

#include "app/core/synced_list_model.h"
#include "app/data/models/assignment_model.h"

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <qqmlintegration.h>

namespace qemi {

// Where an assignment's hand-in stands on its card: the file the student chose for it and the
// upload on its way.
struct CardHandIn {
    QString file;           // empty: no file chosen
    bool uploading = false; // an upload of this card is on its way
    qint64 sent = 0;
    qint64 total = -1; // -1 while unknown
    bool operator==(const CardHandIn&) const = default;
};

// The values one assignment card shows.
struct AssignmentCardValues {
    qint64 assignmentId = 0;
    bool isOpen = false; // the card to hand in (file choice and Submit), else the result card
    QString title;
    QString description;
    QString dueDate;     // formatted
    QString statusText;  // the open card's chip
    QString statusLabel; // the result card's chip
    QColor statusColor;
    QString marks;
    QString result;
    QString remarks;
    bool passed = false; // the result is "pass" exactly
    CardHandIn handIn;

    bool operator==(const AssignmentCardValues&) const = default;
};

// The cards of one of the assignment lists: the open ones, the handed-in or closed ones, or
// all of them (the grid, where each assignment takes the card of its state).
class AssignmentListModel : public qemi::SyncedListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the assignment controller")
public:
    enum class Kind { All, Assigned, Submitted };
    enum Role {
        AssignmentIdRole = Qt::UserRole + 1,
        IsOpenRole,
        TitleRole,
        DescriptionRole,
        DueDateRole,
        StatusTextRole,
        StatusLabelRole,
        StatusColorRole,
        MarksRole,
        ResultRole,
        RemarksRole,
        PassedRole,
        IsFileSelectedRole,
        FileButtonLabelRole, // "File Selected" or "Upload File"
        IsUploadingRole,
        UploadProgressRole, // 0 to 1, or -1 while the size is unknown
    };
    Q_ENUM(Role)

    AssignmentListModel(Kind kind, QObject* parent = nullptr);

    // The chip of a handed-in or closed assignment.
    static QString statusLabel(const Assignment& assignment);
    // The chip's colour by the label's beginning: "Approv" green, "Reject" red, else blue.
    Q_INVOKABLE static QColor getStatusColor(const QString& label);
    static AssignmentCardValues cardValues(const Assignment& assignment, Kind kind,
                                           const QDateTime& now, const CardHandIn& handIn);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setAssignments(const QList<Assignment>& assignments, const QDateTime& now,
                        const QHash<qint64, CardHandIn>& handIns);
    const QList<AssignmentCardValues>& rows() const { return m_rows; }

private:
    Kind m_kind;
    QList<AssignmentCardValues> m_rows;
};

} // namespace qemi
