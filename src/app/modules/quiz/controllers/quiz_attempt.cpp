// The attempt half of QuizController: loading a quiz's questions, the countdown, the answers and
// their submission.
#include "app/common/events/event_bus.h"
#include "app/common/rest/api/quiz_api.h"
#include "app/common/rest/dio_reply.h"
#include "app/common/util/utils.h"
#include "app/core/navigator.h"
#include "app/core/route_names.h"
#include "app/core/timing.h"
#include "app/data/read_record.h"
#include "app/modules/quiz/controllers/quiz_controller.h"
#include "app/modules/quiz/controllers/quiz_logging.h"
#include "app/modules/widgets/toast_model.h"

#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>
#include <utility>

namespace qemi {

namespace {

const QString kTimeUp = QStringLiteral("Time is up, your quiz will be submitted automatically");
const QString kSubmitted = QStringLiteral(
    "Congratulations on finishing the quiz! Your answers have been submitted successfully");
const QString kNotSubmitted =
    QStringLiteral("Your answers have not been submitted, Please try again later");

QString twoDigits(qint64 n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

bool QuizController::isAttemptRunning() const {
    // A running countdown, or a submission on its way (an automatic one has no countdown left).
    return m_countdownTimer != nullptr || m_isSubmitting;
}

void QuizController::startQuiz(int quizId) {
    const QString route = QString::fromLatin1(Routes::attemptQuiz);
    if (isAttemptRunning()) {
        // One attempt at a time: back to the one that runs, its answers and clock untouched.
        qCInfo(lcQuiz) << "an attempt is still running; showing it instead of quiz" << quizId;
        Navigator::instance().toNamed(route, Routes::homeNavigator);
        return;
    }
    // A new attempt starts clean: no answers, no detail and no flag of an earlier attempt.
    m_hasAutoSubmitted = false;
    m_autoSubmitPending = false;
    clearQuizDetail();
    fetchQuizDetailsById(quizId);
    std::optional<Quiz> selected;
    if (m_quizResponse) {
        for (const Quiz& quiz : m_quizResponse->data) {
            if (quiz.id == quizId) {
                selected = quiz;
                break;
            }
        }
    }
    m_selectedQuiz = selected;
    emit selectedQuizChanged();
    Navigator::instance().toNamed(route, Routes::homeNavigator);
}

void QuizController::fetchQuizDetailsById(int quizId) {
    setDetailLoadState(LoadState::Loading);
    const quint64 generation = ++m_detailGeneration;
    if (m_detailReply) {
        // An earlier start's request is no longer wanted.
        DioReply* earlier = m_detailReply;
        m_detailReply = nullptr;
        earlier->abort();
    }
    m_detailReply = api::getQuizDetails(quizId);
    m_detailReply->then(this, [this, generation](const ApiResult& result) {
        if (generation != m_detailGeneration) {
            return; // a later start, or the end of the session, replaced this request
        }
        m_detailReply = nullptr;
        Read<QuizDetail> detail = readRecord<QuizDetail>(result);
        if (!detail) {
            qCDebug(lcQuiz) << "quiz details not loaded:" << detail.error();
            setDetailLoadState(LoadState::Failed);
            return;
        }
        setQuizDetail(std::move(*detail));
        fillAnswersIfEmpty();
        setDetailLoadState(LoadState::Idle);
        if (!startQuizAttempt(m_quizDetail->data.time)) {
            // The questions stay shown, without a running countdown.
            qCDebug(lcQuiz) << "quiz details not loaded: the quiz time is not a whole number of "
                               "minutes";
            setDetailLoadState(LoadState::Failed);
            return;
        }
        if (m_journal) {
            const Timing& clock = Timing::current();
            m_journal->begin({m_quizDetail->data.id, m_quizDetail->data.batchId,
                              m_selectedQuiz ? m_selectedQuiz->dueDate : QString(), clock.nowMs(),
                              m_countdownStartMs, QuizJournal::currentBootId(), m_countdownSeconds,
                              result.data, answersJson()});
        }
    });
}

void QuizController::resumeAttempt() {
    if (!m_journal || !m_journal->resumable() || isAttemptRunning()) {
        return;
    }
    const QuizJournal::Attempt attempt = *m_journal->takeResumable();
    ApiResult kept;
    kept.data = attempt.detail;
    Read<QuizDetail> detail = readRecord<QuizDetail>(kept);
    if (!detail || detail->data.questions.isEmpty()) {
        qCWarning(lcQuiz) << "the kept attempt of quiz" << attempt.quizId
                          << "has no questions to show:" << detail.error();
        return;
    }
    const qint64 left = QuizJournal::secondsLeft(attempt);
    if (left <= 0) {
        return; // its time ran out meanwhile: the journal hands it to the outbox at the next start
    }
    ++m_detailGeneration; // a detail request still on its way is not wanted any more
    m_hasAutoSubmitted = false;
    m_autoSubmitPending = false;
    Quiz selected;
    selected.id = static_cast<int>(attempt.quizId);
    selected.batchId = attempt.batchId;
    selected.dueDate = attempt.dueDate;
    m_selectedQuiz = selected;
    emit selectedQuizChanged();
    setQuizDetail(std::move(*detail));
    QVariantList answers(m_quizDetail->data.questions.size(), QVariant());
    for (qsizetype i = 0; i < answers.size() && i < attempt.answers.size(); ++i) {
        if (attempt.answers.at(i).isString()) {
            answers[i] = attempt.answers.at(i).toString();
        }
    }
    setAnswers(std::move(answers));
    setDetailLoadState(LoadState::Idle);
    stopQuiz();
    startCountdown(attempt.durationSeconds, (attempt.durationSeconds - left) * 1000);
    m_journal->begin(attempt);
    // The time left shows at once, as the countdown shows it one second after a start.
    const qint64 ticks = std::max<qint64>(1, attempt.durationSeconds - left);
    setRemainingTime(updateQuizTime(std::max<qint64>(0, attempt.durationSeconds + 1 - ticks)));
    const QString route = QString::fromLatin1(Routes::attemptQuiz);
    if (Navigator::instance().currentRoute(Routes::homeNavigator) != route) {
        Navigator::instance().toNamed(route, Routes::homeNavigator);
    }
}

QJsonArray QuizController::answersJson() const {
    QJsonArray answer;
    for (const QVariant& entry : m_answers) {
        answer.append(entry.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(entry.toString()));
    }
    return answer;
}

bool QuizController::startQuizAttempt(const QString& time) {
    if (m_countdownTimer) {
        return true;
    }
    bool ok = false;
    const qint64 minutes = time.trimmed().toLongLong(&ok);
    if (!ok) {
        return false;
    }
    startCountdown(std::clamp<qint64>(minutes, 0, kMaxQuizMinutes) * 60, 0);
    return true;
}

void QuizController::startCountdown(qint64 seconds, qint64 elapsedMs) {
    m_countdownSeconds = seconds;
    m_countdownStartMs = Timing::current().monotonicMs() - elapsedMs;
    m_countdownTimer = Timing::current().createTimer();
    connect(m_countdownTimer.get(), &AppTimer::timeout, this, &QuizController::onCountdownTick);
    m_countdownTimer->start(int(kTickMs - elapsedMs % kTickMs), false);
}

void QuizController::onCountdownTick() {
    if (!m_countdownTimer) {
        return;
    }
    // Whole seconds since the start, from the clock rather than from the number of ticks.
    const qint64 elapsedMs = qMax<qint64>(0, Timing::current().monotonicMs() - m_countdownStartMs);
    const qint64 ticks = elapsedMs / kTickMs;
    if (ticks >= 1) {
        // The k-th second shows the duration less k - 1 seconds: a 30-minute quiz shows
        // 00:30:00 one second after the start; the second that shows 00:00:00 ends it.
        setRemainingTime(updateQuizTime(qMax<qint64>(0, m_countdownSeconds + 1 - ticks)));
    }
    if (ticks <= m_countdownSeconds) {
        // The next whole second after the start.
        m_countdownTimer->start(int((ticks + 1) * kTickMs - elapsedMs), false);
        return;
    }
    // The time is up.
    m_countdownTimer->stop();
    if (m_hasAutoSubmitted) {
        return;
    }
    m_hasAutoSubmitted = true;
    stopQuiz();
    if (m_isSubmitting) {
        // The student's own submission is on its way: it stands for the automatic one unless it
        // fails or is refused, when the automatic one follows at once.
        qCInfo(lcQuiz) << "time is up while the answers are being submitted";
        m_autoSubmitPending = true;
        return;
    }
    showNotification(ToastModel::Info, kTimeUp);
    submitQuizNow(true);
}

QString QuizController::updateQuizTime(qint64 seconds) {
    return twoDigits(seconds / 3600) + QLatin1Char(':') + twoDigits((seconds % 3600) / 60) +
           QLatin1Char(':') + twoDigits(seconds % 60);
}

void QuizController::updateUserAnswers(int questionIndex, const QString& optionText) {
    fillAnswersIfEmpty();
    QVariantList answers = m_answers;
    if (questionIndex >= 0 && questionIndex < answers.size()) {
        if (answers.at(questionIndex) == QVariant(optionText)) {
            return;
        }
        answers[questionIndex] = optionText;
    } else if (questionIndex == answers.size()) {
        answers.append(optionText);
    } else {
        qCDebug(lcQuiz) << "Invalid question index";
        return;
    }
    setAnswers(std::move(answers));
    if (m_journal) {
        m_journal->setAnswers(answersJson());
    }
}

void QuizController::submitQuizNow(bool isAuto) {
    if (!m_quizDetail) {
        return;
    }
    if (m_isSubmitting) {
        // One submission at a time: the answers are already on their way.
        qCInfo(lcQuiz) << "a submission is already running; this one is not sent";
        return;
    }
    const qint64 quizId = m_quizDetail->data.id;
    if (m_outbox && m_outbox->isSending(quizId)) {
        qCInfo(lcQuiz) << "these answers are being sent again already; this submission is not sent";
        return;
    }
    fillAnswersIfEmpty();
    const QJsonArray answer = answersJson();
    const QString message =
        isAuto ? QStringLiteral("Auto Submited") : QStringLiteral("User Submited");
    m_lastSubmission =
        QuizOutbox::Submission{quizId, m_quizDetail->data.batchId, answer, message, 0};
    if (m_outbox) {
        // This submission replaces one that waits; none is resent while it runs.
        m_outbox->forget(quizId);
        m_outbox->setHeld(true);
    }
    setSubmitting(true);
    emit updated();
    const quint64 session = m_sessionGeneration;
    m_submitReply =
        api::submitQuiz(m_quizDetail->data.id, m_quizDetail->data.batchId, answer, message);
    m_submitReply->then(this, [this, session](const ApiResult& result) {
        if (session == m_sessionGeneration) {
            m_submitReply = nullptr;
            onSubmitAnswer(result);
        }
    });
}

void QuizController::onSubmitAnswer(const ApiResult& result) {
    setSubmitting(false);
    emit updated();
    if (m_outbox) {
        m_outbox->setHeld(false);
    }
    // A submission that did not go through after the time ran out is followed by the automatic
    // one at once: the answers are never left unsent.
    const bool autoSubmitNext = std::exchange(m_autoSubmitPending, false);
    const auto submitAutomatically = [this, autoSubmitNext]() {
        if (autoSubmitNext && m_quizDetail) {
            showNotification(ToastModel::Info, kTimeUp);
            submitQuizNow(true);
        }
    };
    if (!result.ok()) {
        qCDebug(lcQuiz) << "the answers were not submitted:" << result.errorText;
        showNotification(ToastModel::Error, kNotSubmitted);
        mainAppEventBus().fire(AppEvent::SetHome);
        // Answers the portal did not take are sent again until it answers.
        if (m_outbox && m_lastSubmission && QuizOutbox::mayResend(result)) {
            m_outbox->keep(*m_lastSubmission);
            if (m_journal) {
                m_journal->finish(m_lastSubmission->quizId); // the outbox keeps them now
            }
        }
        submitAutomatically();
        return;
    }
    const QJsonValue success = result.data.toObject().value(QStringLiteral("success"));
    if (!success.isBool()) {
        qCDebug(lcQuiz) << "the portal's answer to the submission has no success flag";
        submitAutomatically();
        return;
    }
    if (!success.toBool()) {
        qCDebug(lcQuiz) << "the portal refused the submission";
        submitAutomatically();
        return;
    }
    if (m_journal && m_lastSubmission) {
        m_journal->finish(m_lastSubmission->quizId);
    }
    showNotification(ToastModel::Success, kSubmitted);
    mainAppEventBus().fire(AppEvent::SetHome);
    clearQuizDetail();
}

void QuizController::onResentAccepted(qint64 quizId) {
    if (m_journal) {
        m_journal->finish(quizId);
    }
    if (m_quizDetail && m_quizDetail->data.id == quizId && !m_isSubmitting) {
        showNotification(ToastModel::Success, kSubmitted);
        clearQuizDetail();
    }
    fetchUserQuiz();
}

void QuizController::stopQuiz() {
    if (m_countdownTimer) {
        m_countdownTimer->stop();
        m_countdownTimer.release()->deleteLater();
    }
}

void QuizController::clearQuizDetail() {
    setQuizDetail(std::nullopt);
    stopQuiz();
    setAnswers({});
}

bool QuizController::allAnswered() const {
    return std::none_of(m_answers.cbegin(), m_answers.cend(),
                        [](const QVariant& entry) { return entry.isNull(); });
}

QString QuizController::selectedDueDate() const {
    if (!m_selectedQuiz) {
        return {};
    }
    try {
        return Utils::formatDate(m_selectedQuiz->dueDate);
    } catch (const std::exception&) {
        return {};
    }
}

void QuizController::fillAnswersIfEmpty() {
    if (!m_answers.isEmpty()) {
        return;
    }
    const qsizetype n = m_quizDetail ? m_quizDetail->data.questions.size() : 0;
    if (n > 0) {
        setAnswers(QVariantList(n, QVariant()));
    }
}

void QuizController::setDetailLoadState(LoadState::Value state) {
    if (m_detailLoadState != state) {
        m_detailLoadState = state;
        emit detailLoadStateChanged();
    }
}

void QuizController::setRemainingTime(const QString& text) {
    if (m_remainingTime != text) {
        m_remainingTime = text;
        emit remainingTimeChanged();
    }
}

void QuizController::setSubmitting(bool submitting) {
    if (m_isSubmitting != submitting) {
        m_isSubmitting = submitting;
        emit isSubmittingChanged();
    }
}

void QuizController::setQuizDetail(std::optional<QuizDetail> detail) {
    if (!detail && !m_quizDetail) {
        return;
    }
    m_quizDetail = std::move(detail);
    m_questions.setQuestions(m_quizDetail ? m_quizDetail->data.questions : QList<Question>());
    emit quizDetailChanged();
}

void QuizController::setAnswers(QVariantList answers) {
    if (m_answers == answers) {
        return;
    }
    m_answers = std::move(answers);
    emit answersChanged();
}

} // namespace qemi
