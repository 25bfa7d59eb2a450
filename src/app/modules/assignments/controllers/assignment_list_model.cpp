/*
 * Turns assignments and the cards' hand-ins into values ready to show, and serves them to QML by
 * role. setAssignments builds a complete new list through cardValues and passes it to syncRows
 * with the assignment id as each row's key, while data() only reads m_rows. Nothing here follows
 * the clock or an upload, so the owner has to call setAssignments again before a passed deadline
 * or new progress shows.
 */
#include "app/modules/assignments/controllers/assignment_list_model.h"

#include "app/common/util/utils.h"
#include "app/common/values/app_colors.h"

namespace qemi {

namespace {

const QString kNA = QStringLiteral("N/A");

} // namespace

AssignmentListModel::AssignmentListModel(Kind kind, QObject* parent)
    : SyncedListModel(parent), m_kind(kind) {}

// Rejection is tested first and so wins over any result. "Approved" only fills in for a result
// that came without a status; a result object whose own result value is absent still counts as
// waiting.
QString AssignmentListModel::statusLabel(const Assignment& a) {
    if (a.rejected) {
        return QStringLiteral("Rejected");
    }
    if (a.submitted && a.result && a.result->result) {
        return a.result->status.value_or(QStringLiteral("Approved"));
    }
    return QStringLiteral("Waiting to Approval");
}

// The match is case-sensitive and looks only at the start: "Approved" turns green, while "Waiting
// to Approval" does not begin with "Approv" and stays blue.
QColor AssignmentListModel::getStatusColor(const QString& label) {
    if (label.startsWith(QLatin1String("Approv"))) {
        return QColor::fromRgba(AppColors::kAssignmentGreenColor);
    }
    if (label.startsWith(QLatin1String("Reject"))) {
        return QColor::fromRgba(AppColors::kAssignmentRedColor);
    }
    return QColor::fromRgba(AppColors::kAssignmentBlueColor);
}

AssignmentCardValues AssignmentListModel::cardValues(const Assignment& a, Kind kind,
                                                     const QDateTime& now,
                                                     const CardHandIn& handIn) {
    AssignmentCardValues v;
    v.assignmentId = a.id;
    // Only the All list asks the clock, so the same assignment can change its card between two
    // calls; the other two kinds fix the card by the list it is in.
    v.isOpen = kind == Kind::Assigned || (kind == Kind::All && !a.isClosed(now));
    v.title = a.assignmentTitle;
    v.description = a.assignmentDescription;
    // A date that makes formatDate throw leaves this one field empty instead of ending the refresh
    // of the whole list.
    try {
        v.dueDate = Utils::formatDate(a.dueDateText);
    } catch (const std::exception&) {
        v.dueDate.clear();
    }
    v.statusText = kind == Kind::Assigned && a.submitted ? QStringLiteral("Submitted")
                                                         : QStringLiteral("Not Submitted");
    v.statusLabel = statusLabel(a);
    v.statusColor = getStatusColor(v.statusLabel);
    // Absence is kept apart from zero: marks of 0 show as "0", and only missing marks or a missing
    // result show as "N/A".
    const std::optional<int> marks = a.result ? a.result->totalNumbers : std::nullopt;
    v.marks = marks ? QString::number(*marks) : kNA;
    v.result = a.result && a.result->result ? *a.result->result : kNA;
    v.remarks = a.result ? a.result->remarks.value_or(QString()) : QString();
    v.passed = v.result == QLatin1String("pass");
    // A result card keeps the default hand-in, so a leftover file choice or upload progress cannot
    // make its row differ from the previous one.
    if (v.isOpen) {
        v.handIn = handIn;
    }
    return v;
}

int AssignmentListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant AssignmentListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size()) {
        return {};
    }
    const AssignmentCardValues& v = m_rows.at(index.row());
    switch (role) {
    case AssignmentIdRole:
        return v.assignmentId;
    case IsOpenRole:
        return v.isOpen;
    case TitleRole:
        return v.title;
    case DescriptionRole:
        return v.description;
    case DueDateRole:
        return v.dueDate;
    case StatusTextRole:
        return v.statusText;
    case StatusLabelRole:
        return v.statusLabel;
    case StatusColorRole:
        return v.statusColor;
    case MarksRole:
        return v.marks;
    case ResultRole:
        return v.result;
    case RemarksRole:
        return v.remarks;
    case PassedRole:
        return v.passed;
    case IsFileSelectedRole:
        return !v.handIn.file.isEmpty();
    case FileButtonLabelRole:
        return v.handIn.file.isEmpty() ? QStringLiteral("Upload File")
                                       : QStringLiteral("File Selected");
    case IsUploadingRole:
        return v.handIn.uploading;
    case UploadProgressRole:
        // With 50 of 200 bytes sent this gives 0.25; the casts prevent integer division, and a
        // total of 0 or -1 gives -1 without dividing.
        return v.handIn.total > 0 ? double(v.handIn.sent) / double(v.handIn.total) : -1.0;
    default:
        return {};
    }
}

QHash<int, QByteArray> AssignmentListModel::roleNames() const {
    return {{AssignmentIdRole, "assignmentId"},
            {IsOpenRole, "isOpen"},
            {TitleRole, "title"},
            {DescriptionRole, "description"},
            {DueDateRole, "dueDate"},
            {StatusTextRole, "statusText"},
            {StatusLabelRole, "statusLabel"},
            {StatusColorRole, "statusColor"},
            {MarksRole, "marks"},
            {ResultRole, "result"},
            {RemarksRole, "remarks"},
            {PassedRole, "passed"},
            {IsFileSelectedRole, "isFileSelected"},
            {FileButtonLabelRole, "fileButtonLabel"},
            {IsUploadingRole, "isUploading"},
            {UploadProgressRole, "uploadProgress"}};
}

void AssignmentListModel::setAssignments(const QList<Assignment>& assignments, const QDateTime& now,
                                         const QHash<qint64, CardHandIn>& handIns) {
    QList<AssignmentCardValues> next;
    next.reserve(assignments.size());
    for (const Assignment& a : assignments) {
        // An assignment without an entry in handIns gets a default CardHandIn: no file, no upload,
        // size unknown.
        next.append(cardValues(a, m_kind, now, handIns.value(a.id)));
    }
    syncRows(m_rows, next, [](const AssignmentCardValues& v) { return v.assignmentId; });
}

} // namespace qemi
