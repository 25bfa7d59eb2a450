/*
 * Turns quizzes into the text values a card shows and serves them to QML by role. setQuizzes works
 * out the cards with QuizCardValues::from, lays the waiting state over them and hands them to
 * syncRows to bring m_rows into line. data reads only m_rows, so a status reflects the time given
 * to the last setQuizzes call, not the moment of reading.
 */
#include "app/modules/quiz/controllers/quiz_list_model.h"

#include "app/common/util/utils.h"

#include <algorithm>

namespace qemi {

namespace {

// These strings are both the text shown and the values compared for isOpen, isExpired, isWaiting
// and the marks line, so a changed wording has to go through the constant.
const QString kNA = QStringLiteral("NA");
const QString kExpired = QStringLiteral("Expired");
const QString kSubmitted = QStringLiteral("Submitted");
const QString kNotSubmitted = QStringLiteral("Not Submitted");
const QString kWaiting = QStringLiteral("Waiting to be sent");

} // namespace

// The order of the tests decides: a passed due date gives Expired only while there is no verdict,
// so a quiz submitted and judged before it stays Submitted. One submitted without a verdict, not
// yet due and with 1 attempt left, falls through to Not Submitted; with 0 left it is Expired.
QString QuizListModel::getQuizStatus(const Quiz& quiz, const QDateTime& now) {
    const bool hasVerdict = quiz.result && quiz.result->result.has_value();
    const QDateTime due = Utils::parseDateTime(quiz.dueDate);
    // A due date that does not parse never counts as passed.
    if (due.isValid() && due < now && !hasVerdict) {
        return kExpired;
    }
    if (quiz.submitted && hasVerdict) {
        return kSubmitted;
    }
    if (quiz.attemptsLeft <= 0) {
        return kExpired;
    }
    return kNotSubmitted;
}

QuizCardValues QuizCardValues::from(const Quiz& quiz, const QDateTime& now) {
    QuizCardValues v;
    v.quizId = quiz.id;
    v.title = quiz.quizTitle;
    v.description = quiz.quizDescription;
    v.time = quiz.time;
    // A date that cannot be formatted leaves its own card without a date instead of stopping the
    // whole list.
    try {
        v.dueDate = Utils::formatDate(quiz.dueDate);
    } catch (const std::exception&) {
        v.dueDate.clear();
    }
    v.status = QuizListModel::getQuizStatus(quiz, now);
    v.marks = quiz.result && quiz.result->resultsNumbers
                  ? QString::number(*quiz.result->resultsNumbers)
                  : kNA;
    v.result = quiz.result && quiz.result->result ? *quiz.result->result : kNA;
    return v;
}

int QuizListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant QuizListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size()) {
        return {};
    }
    const QuizCardValues& v = m_rows.at(index.row());
    const bool showMarks = v.marks != kNA && v.result != kNA;
    switch (role) {
    case QuizIdRole:
        return v.quizId;
    case TitleRole:
        return v.title;
    case DescriptionRole:
        return v.description;
    case TimeRole:
        return v.time;
    case DueDateRole:
        return v.dueDate;
    case StatusRole:
        return v.status;
    case MarksRole:
        return v.marks;
    case ResultRole:
        return v.result;
    case IsOpenRole:
        return v.status == kNotSubmitted;
    case IsExpiredRole:
        return v.status == kExpired;
    case PassedRole:
        return v.result == QLatin1String("pass");
    case ShowMarksRole:
        return showMarks;
    // An empty verdict differs from NA: marks of 7 with an empty result show on the wide card but
    // not on the narrow one.
    case ShowMarksNarrowRole:
        return showMarks && !v.result.isEmpty();
    case IsWaitingRole:
        return v.status == kWaiting;
    default:
        return {};
    }
}

QHash<int, QByteArray> QuizListModel::roleNames() const {
    return {{QuizIdRole, "quizId"},
            {TitleRole, "title"},
            {DescriptionRole, "description"},
            {TimeRole, "time"},
            {DueDateRole, "dueDate"},
            {StatusRole, "status"},
            {MarksRole, "marks"},
            {ResultRole, "result"},
            {IsOpenRole, "isOpen"},
            {IsExpiredRole, "isExpired"},
            {PassedRole, "passed"},
            {ShowMarksRole, "showMarks"},
            {ShowMarksNarrowRole, "showMarksNarrow"},
            {IsWaitingRole, "isWaiting"}};
}

void QuizListModel::setQuizzes(const QList<Quiz>& quizzes, const QDateTime& now,
                               const QSet<qint64>& waiting) {
    QList<QuizCardValues> next;
    next.reserve(quizzes.size());
    for (const Quiz& quiz : quizzes) {
        QuizCardValues v = QuizCardValues::from(quiz, now);
        // Waiting replaces Expired as well as Not Submitted, but a quiz already submitted and
        // judged keeps its status.
        if (waiting.contains(v.quizId) && v.status != kSubmitted) {
            v.status = kWaiting;
        }
        next.append(v);
    }
    syncRows(m_rows, next, [](const QuizCardValues& v) { return v.quizId; });
}

} // namespace qemi
