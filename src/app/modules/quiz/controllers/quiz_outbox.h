#pragma once

#include "app/common/rest/api_result.h"
#include "app/core/timing.h"

#include <QJsonArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>

namespace qemi {

class DioReply;

// Quiz submissions that did not reach the portal, sent again (the same body) until the portal
// accepts or refuses them: 5 s, 15 s and 60 s after the failure, then every 2 minutes while the
// program runs, and at once when the student signs in again. Once the student's profile is
// known they are kept in a file of the student's own, so a submission outlives the program. One
// submission per quiz: a newer one of the same quiz replaces it. Never two on their way at once.
class QuizOutbox : public QObject {
    Q_OBJECT
public:
    struct Submission {
        qint64 quizId = 0;
        QString batchId;
        QJsonArray answer;
        QString message;
        int tries = 0; // resends that failed

        bool operator==(const Submission&) const = default;
    };

    explicit QuizOutbox(QObject* parent = nullptr);
    ~QuizOutbox() override;

    // Whether a submission that ended so may be sent again: the portal did not answer, or
    // answered that it could not take it now (401, 408, 429, 5xx). A success flag of false or any
    // other 4xx is the portal's refusal.
    static bool mayResend(const ApiResult& result);
    // The wait before resend number tries + 1.
    static int delayMs(int tries);

    // Keeps a submission that failed; its first resend is due in 5 seconds, or at once.
    void keep(const Submission& submission, bool atOnce = false);
    // The student submits that quiz again: the kept one is replaced by the new submission.
    void forget(qint64 quizId);
    bool isWaiting(qint64 quizId) const;
    // A resend of that quiz is on its way.
    bool isSending(qint64 quizId) const;
    QSet<qint64> waitingQuizzes() const;
    // While the quiz page's own submission runs, nothing is resent.
    void setHeld(bool held);
    // The signed-in student's file; empty without a student.
    QString filePath() const;

signals:
    void waitingChanged();
    // The portal accepted a resent submission of that quiz.
    void accepted(qint64 quizId);

private:
    void studentChanged();
    void endSession();
    void schedule();
    void sendDue();
    void answered(const ApiResult& result);
    void load();
    void save() const;

    std::optional<qint64> m_student;
    QList<Submission> m_waiting;
    // When each waiting submission is due (the program's clock, ms), in the order of m_waiting.
    QList<qint64> m_due;
    std::unique_ptr<AppTimer> m_timer;
    QPointer<DioReply> m_reply;
    std::optional<qint64> m_sendingQuiz;
    quint64 m_generation = 0;
    bool m_held = false;
};

} // namespace qemi
