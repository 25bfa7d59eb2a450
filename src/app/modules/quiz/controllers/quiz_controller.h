#pragma once

#include "app/common/rest/api_result.h"
#include "app/core/controller.h"
#include "app/core/load_state.h"
#include "app/data/models/quiz_detail.h"
#include "app/data/models/quiz_response.h"
#include "app/modules/quiz/controllers/question_list_model.h"
#include "app/modules/quiz/controllers/quiz_journal.h"
#include "app/modules/quiz/controllers/quiz_list_model.h"
#include "app/modules/quiz/controllers/quiz_outbox.h"

#include <QPointer>
#include <QVariantList>
#include <memory>
#include <optional>
#include <qqmlintegration.h>

namespace qemi {

class AppTimer;
class DioReply;

// The quizzes: the list, polled every 5 seconds while the Quiz section is the open one, and the
// timed attempt of one quiz with its countdown and submission. One instance is kept for the
// session (the home navigator registers it when it first builds the quiz page).
//
// An attempt never loses the student's work: a new attempt starts clean, "Start" while another
// attempt is running leads back to that attempt, and a second submission never starts while one
// is on its way. The open attempt is kept in the quiz journal as it goes, and an attempt the
// journal kept from an earlier run goes on here with its answers and the time it has left. A
// list fetch is never started while the previous one still waits.
class QuizController : public qemi::Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("found through the registry")
    // The list: Loading the first time, Refreshing on every later fetch.
    Q_PROPERTY(qemi::LoadState::Value loadState READ loadState NOTIFY loadStateChanged)
    Q_PROPERTY(bool isFirstLoad READ isFirstLoad NOTIFY isFirstLoadChanged)
    Q_PROPERTY(bool hasQuizResponse READ hasQuizResponse NOTIFY updated)
    Q_PROPERTY(qemi::QuizListModel* quizList READ quizList CONSTANT)
    // The attempt: Loading or Failed, else Idle.
    Q_PROPERTY(
        qemi::LoadState::Value detailLoadState READ detailLoadState NOTIFY detailLoadStateChanged)
    Q_PROPERTY(bool hasQuizDetail READ hasQuizDetail NOTIFY quizDetailChanged)
    // One map per question: heading ("Q1) ..."), options (texts) and labels ("A) ...").
    // The questions of the quiz being attempted; empty without one.
    Q_PROPERTY(qemi::QuestionListModel* questions READ questions CONSTANT)
    // One entry per question: the chosen option's text, or null while unanswered.
    Q_PROPERTY(QVariantList answers READ answers NOTIFY answersChanged)
    // No entry of answers is null: the Submit button may show.
    Q_PROPERTY(bool allAnswered READ allAnswered NOTIFY answersChanged)
    Q_PROPERTY(QString remainingTime READ remainingTime NOTIFY remainingTimeChanged)
    Q_PROPERTY(bool isSubmitting READ isSubmitting NOTIFY isSubmittingChanged)
    // The due date of the started quiz, formatted for the clock line.
    Q_PROPERTY(QString selectedDueDate READ selectedDueDate NOTIFY selectedQuizChanged)

public:
    static constexpr int kPollIntervalMs = 5000;
    static constexpr int kTickMs = 1000;
    // A longer duration (a year) is a mistake of the portal's data; it is cut to this.
    static constexpr qint64 kMaxQuizMinutes = 60LL * 24 * 366;

    explicit QuizController(QObject* parent = nullptr);
    ~QuizController() override;

    // Fetches the list, starts the poll and listens to the sidebar's start and stop events.
    void onReady() override;

    // One fetch of the list; skipped while the previous fetch still waits.
    Q_INVOKABLE void fetchUserQuiz();
    // Starts the 5-second poll, replacing a poll already running.
    void startFetchingQuizTimer();
    void stopFetchingQuizTimer();

    // A card's "Start": loads the quiz and shows the attempt page.
    Q_INVOKABLE void startQuiz(int quizId);
    Q_INVOKABLE void fetchQuizDetailsById(int quizId);
    // Starts the countdown for a duration in whole minutes given as text (0 to kMaxQuizMinutes;
    // beyond, the nearest); nothing when one runs. False when the text is not a whole number.
    bool startQuizAttempt(const QString& time);
    // "hh:mm:ss", each part at least two digits.
    Q_INVOKABLE static QString updateQuizTime(qint64 seconds);
    Q_INVOKABLE void updateUserAnswers(int questionIndex, const QString& optionText);
    Q_INVOKABLE void submitQuizNow(bool isAuto);
    Q_INVOKABLE void stopQuiz();
    Q_INVOKABLE void clearQuizDetail();
    // The row of the quiz the search asked to show, once the list is loaded (-1 when there is no
    // request, or the list holds no such quiz); the request ends with the answer. The list
    // calls it when built and at each revealWanted().
    Q_INVOKABLE int takeRevealRow();

    LoadState::Value loadState() const { return m_loadState; }
    bool isFirstLoad() const { return m_isFirstLoad; }
    bool hasQuizResponse() const { return m_quizResponse.has_value(); }
    const std::optional<QuizResponse>& quizResponse() const { return m_quizResponse; }
    QuizListModel* quizList() { return &m_quizList; }
    bool isPolling() const { return m_fetchTimer != nullptr; }

    LoadState::Value detailLoadState() const { return m_detailLoadState; }
    bool hasQuizDetail() const { return m_quizDetail.has_value(); }
    const std::optional<QuizDetail>& quizDetail() const { return m_quizDetail; }
    const std::optional<Quiz>& selectedQuiz() const { return m_selectedQuiz; }
    QuestionListModel* questions() { return &m_questions; }
    const QVariantList& answers() const { return m_answers; }
    bool allAnswered() const;
    const QString& remainingTime() const { return m_remainingTime; }
    bool isSubmitting() const { return m_isSubmitting; }
    bool hasAutoSubmitted() const { return m_hasAutoSubmitted; }
    bool isCountdownRunning() const { return m_countdownTimer != nullptr; }
    QString selectedDueDate() const;

signals:
    void loadStateChanged();
    void isFirstLoadChanged();
    void detailLoadStateChanged();
    void quizDetailChanged();
    void answersChanged();
    void remainingTimeChanged();
    void isSubmittingChanged();
    void selectedQuizChanged();
    // A quiz to show was asked for, or the list arrived while one waits.
    void revealWanted();

private:
    void onPollTick();
    void onCountdownTick();
    void onSubmitAnswer(const ApiResult& result);
    // Starts the countdown of seconds as if it had begun elapsedMs ago.
    void startCountdown(qint64 seconds, qint64 elapsedMs);
    // The attempt the journal kept from an earlier run goes on, unless one runs here already.
    void resumeAttempt();
    // The answers as they are submitted: the option's text, or null.
    QJsonArray answersJson() const;
    // The list's cards as of now, those whose answers wait to be sent again marked so.
    void showStatuses();
    // A resent submission was accepted: the attempt of that quiz, if still open, ends as a
    // submission the portal took.
    void onResentAccepted(qint64 quizId);
    void setLoadState(LoadState::Value state);
    void setDetailLoadState(LoadState::Value state);
    void setRemainingTime(const QString& text);
    void setSubmitting(bool submitting);
    void setQuizDetail(std::optional<QuizDetail> detail);
    void setAnswers(QVariantList answers);
    void fillAnswersIfEmpty();
    bool isAttemptRunning() const;
    // The session ended: every timer stops, replies on their way are dropped, the attempt goes.
    void endSession();
    // Ends the requests on their way; their answers are dropped.
    void abortRequests();

    // The list.
    std::optional<QuizResponse> m_quizResponse;
    QuizListModel m_quizList;
    QuestionListModel m_questions;
    LoadState::Value m_loadState = LoadState::Idle;
    bool m_isFirstLoad = true;
    std::unique_ptr<AppTimer> m_fetchTimer;
    QPointer<DioReply> m_listReply;

    // The attempt.
    std::optional<Quiz> m_selectedQuiz;
    std::optional<QuizDetail> m_quizDetail;
    LoadState::Value m_detailLoadState = LoadState::Idle;
    QVariantList m_answers;
    QString m_remainingTime = QStringLiteral("00:00:00");
    std::unique_ptr<AppTimer> m_countdownTimer;
    // The countdown runs from a deadline: its length and the moment it started on the monotonic
    // clock, so a late tick (a suspended laptop, a busy loop) shows the true time left.
    qint64 m_countdownSeconds = 0;
    qint64 m_countdownStartMs = 0;
    bool m_hasAutoSubmitted = false;
    // The time ran out while the student's own submission was on its way: if that one fails or
    // is refused, the automatic one follows at once.
    bool m_autoSubmitPending = false;
    bool m_isSubmitting = false;
    QPointer<DioReply> m_detailReply;
    QPointer<DioReply> m_submitReply;
    // The submission last sent by this page, kept for the outbox when it fails.
    std::optional<QuizOutbox::Submission> m_lastSubmission;
    QPointer<QuizOutbox> m_outbox;
    QPointer<QuizJournal> m_journal;

    // Answers of an earlier detail request or of an ended session are dropped.
    quint64 m_detailGeneration = 0;
    quint64 m_sessionGeneration = 0;
};

} // namespace qemi
