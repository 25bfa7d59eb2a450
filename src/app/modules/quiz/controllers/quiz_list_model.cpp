#include "app/modules/quiz/controllers/quiz_list_model.h"

#include "app/common/util/utils.h"

#include <algorithm>

namespace qemi {

namespace {

const QString kNA = QStringLiteral("NA");
const QString kExpired = QStringLiteral("Expired");
const QString kSubmitted = QStringLiteral("Submitted");
const QString kNotSubmitted = QStringLiteral("Not Submitted");

// An ISO 8601 date-time; without a zone it is local time. Invalid when it does not parse.
QDateTime parseDue(const QString& text) {
    QDateTime due = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    if (!due.isValid()) {
        due = QDateTime::fromString(text.trimmed(), Qt::ISODate);
    }
    return due;
}

} // namespace

QString QuizListModel::getQuizStatus(const Quiz& quiz, const QDateTime& now) {
    const bool hasVerdict = quiz.result && quiz.result->result.has_value();
    const QDateTime due = parseDue(quiz.dueDate);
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
    case ShowMarksNarrowRole:
        return showMarks && !v.result.isEmpty();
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
            {ShowMarksNarrowRole, "showMarksNarrow"}};
}

qsizetype QuizListModel::indexOf(int quizId, qsizetype from) const {
    for (qsizetype i = from; i < m_rows.size(); ++i) {
        if (m_rows.at(i).quizId == quizId) {
            return i;
        }
    }
    return -1;
}

void QuizListModel::setQuizzes(const QList<Quiz>& quizzes, const QDateTime& now) {
    QList<QuizCardValues> next;
    next.reserve(quizzes.size());
    for (const Quiz& quiz : quizzes) {
        next.append(QuizCardValues::from(quiz, now));
    }
    const int before = rowCount();

    // Rows whose quiz is gone (or is there fewer times than shown) leave first.
    for (qsizetype i = m_rows.size() - 1; i >= 0; --i) {
        const int id = m_rows.at(i).quizId;
        const auto wanted = std::count_if(next.cbegin(), next.cend(),
                                          [id](const QuizCardValues& v) { return v.quizId == id; });
        const auto shown = std::count_if(m_rows.cbegin(), m_rows.cbegin() + i + 1,
                                         [id](const QuizCardValues& v) { return v.quizId == id; });
        if (shown > wanted) {
            beginRemoveRows({}, static_cast<int>(i), static_cast<int>(i));
            m_rows.removeAt(i);
            endRemoveRows();
        }
    }
    // Then every position takes its quiz: in place, moved up from further down, or inserted.
    for (qsizetype i = 0; i < next.size(); ++i) {
        const int row = static_cast<int>(i);
        if (i < m_rows.size() && m_rows.at(i).quizId == next.at(i).quizId) {
            if (m_rows.at(i) != next.at(i)) {
                m_rows[i] = next.at(i);
                emit dataChanged(index(row), index(row));
            }
            continue;
        }
        const qsizetype at = indexOf(next.at(i).quizId, i + 1);
        if (at >= 0) {
            beginMoveRows({}, static_cast<int>(at), static_cast<int>(at), {}, row);
            m_rows.move(at, i);
            endMoveRows();
            if (m_rows.at(i) != next.at(i)) {
                m_rows[i] = next.at(i);
                emit dataChanged(index(row), index(row));
            }
        } else {
            beginInsertRows({}, row, row);
            m_rows.insert(i, next.at(i));
            endInsertRows();
        }
    }
    if (m_rows.size() > next.size()) {
        beginRemoveRows({}, static_cast<int>(next.size()), rowCount() - 1);
        m_rows.resize(next.size());
        endRemoveRows();
    }
    if (rowCount() != before) {
        emit countChanged();
    }
}

} // namespace qemi
