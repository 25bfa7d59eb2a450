#pragma once

#include "app/data/models/assignment_model.h"
#include "app/data/models/quiz_response.h"
#include "app/data/models/user_chat_model.h"

#include <QObject>
#include <QSet>

namespace qemi {

// What the sections' own polls read of the lists that bring news (quizzes, assignments, the
// contact thread), and which of those polls run: the news watcher learns from them and checks
// by itself only what no poll reads.
class NewsFeed : public QObject {
    Q_OBJECT
public:
    enum class Section { Quizzes, Assignments, Messages };
    Q_ENUM(Section)

    static NewsFeed& instance();

    void setPolling(Section section, bool polling);
    bool isPolling(Section section) const { return m_polling.contains(section); }

    void publishQuizzes(const QList<Quiz>& quizzes) { emit quizzesRead(quizzes); }
    void publishAssignments(const QList<Assignment>& assignments) {
        emit assignmentsRead(assignments);
    }
    void publishMessages(const QList<chat::FormattedMessage>& messages) {
        emit messagesRead(messages);
    }

signals:
    void quizzesRead(const QList<qemi::Quiz>& quizzes);
    void assignmentsRead(const QList<qemi::Assignment>& assignments);
    void messagesRead(const QList<qemi::chat::FormattedMessage>& messages);

private:
    NewsFeed() = default;
    QSet<Section> m_polling;
};

} // namespace qemi
