/*
 * Turns quiz questions into display rows with numbered headings and lettered options, and serves
 * them to QML by role. setQuestions builds a full new list and hands it to syncRows along with the
 * current rows.
 */
#include "app/modules/quiz/controllers/question_list_model.h"

namespace qemi {

int QuestionListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant QuestionListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size()) {
        return {};
    }
    const QuestionValues& q = m_rows.at(index.row());
    switch (role) {
    case HeadingRole:
        return q.heading;
    case OptionsRole:
        return q.options;
    case LabelsRole:
        return q.labels;
    default:
        return {};
    }
}

QHash<int, QByteArray> QuestionListModel::roleNames() const {
    return {{HeadingRole, "heading"}, {OptionsRole, "options"}, {LabelsRole, "labels"}};
}

void QuestionListModel::setQuestions(const QList<Question>& questions) {
    QList<QuestionValues> next;
    for (qsizetype i = 0; i < questions.size(); ++i) {
        QuestionValues q;
        q.heading = QStringLiteral("Q%1) ").arg(i + 1) + questions.at(i).question;
        q.options = questions.at(i).options;
        for (qsizetype k = 0; k < q.options.size(); ++k) {
            // 65 is the code of "A", so k = 0 gives "A) " and k = 2 gives "C) ".
            q.labels.append(QChar(static_cast<char16_t>(65 + k)) + QStringLiteral(") ") +
                            q.options.at(k));
        }
        next.append(q);
    }
    // The heading identifies a row; its number keeps two questions with the same text apart.
    syncRows(m_rows, next, [](const QuestionValues& q) { return q.heading; });
}

} // namespace qemi
