/*
 * Holds quiz submissions that failed and sends them one at a time until the portal gives a final
 * answer. keep adds one, schedule sets a single timer for the earliest due time, sendDue posts
 * that submission, and answered either drops it or gives it a new due time and calls schedule
 * again. m_waiting and m_due are parallel lists, so a change to the order or length of one needs
 * the same change to the other. m_generation lets a late answer from an ended session be ignored.
 */
#include "app/modules/quiz/controllers/quiz_outbox.h"

#include "app/common/rest/api/quiz_api.h"
#include "app/common/rest/dio_reply.h"
#include "app/common/session/session.h"
#include "app/common/storage/private_file.h"
#include "app/modules/quiz/controllers/quiz_logging.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <algorithm>

namespace qemi {

namespace {

const QString kFileName = QStringLiteral("quiz-outbox.json");
const QString kWaiting = QStringLiteral("waiting");
const QString kQuizId = QStringLiteral("quiz_id");
const QString kBatchId = QStringLiteral("batch_id");
const QString kAnswer = QStringLiteral("answer");
const QString kMessage = QStringLiteral("message");
const QString kTries = QStringLiteral("tries");

} // namespace

QuizOutbox::QuizOutbox(QObject* parent) : QObject(parent) {
    connect(&Session::instance(), &Session::profileChanged, this, &QuizOutbox::studentChanged);
    connect(&Session::instance(), &Session::ended, this, &QuizOutbox::endSession);
    // The profile may have been there before the signal was connected.
    studentChanged();
}

QuizOutbox::~QuizOutbox() {
    // The generation moves on before abort, so a callback the abort may bring no longer matches
    // the number sendDue captured, and answered does not run.
    ++m_generation;
    if (m_reply) {
        m_reply->abort();
    }
}

bool QuizOutbox::mayResend(const ApiResult& result) {
    if (result.ok()) {
        return false;
    }
    const int status = result.statusCode;
    if (status == 0 || status >= 500) {
        return result.error != ApiResult::Error::Cancelled;
    }
    return status == 401 || status == 408 || status == 429;
}

// tries counts failed resends: 0 gives 5 s, 1 gives 15 s, 2 gives 60 s, and 3 or more give 120 s.
int QuizOutbox::delayMs(int tries) {
    static constexpr int kDelays[] = {5000, 15000, 60000};
    return tries < 3 ? kDelays[tries] : 120000;
}

void QuizOutbox::keep(const Submission& submission, bool atOnce) {
    // Dropping an older entry first keeps one submission per quiz; answered relies on that when it
    // looks an entry up by quiz id alone.
    forget(submission.quizId);
    m_waiting.append(submission);
    m_due.append(Timing::current().nowMs() + (atOnce ? 0 : delayMs(submission.tries)));
    save();
    emit waitingChanged();
    schedule();
}

void QuizOutbox::forget(qint64 quizId) {
    bool changed = false;
    // Runs backwards, so a removal does not shift the entries still to be visited. A running timer
    // is left alone, because sendDue checks the lists again when it fires.
    for (qsizetype i = m_waiting.size() - 1; i >= 0; --i) {
        if (m_waiting.at(i).quizId == quizId) {
            m_waiting.removeAt(i);
            m_due.removeAt(i);
            changed = true;
        }
    }
    if (changed) {
        save();
        emit waitingChanged();
    }
}

bool QuizOutbox::isWaiting(qint64 quizId) const {
    return std::any_of(m_waiting.cbegin(), m_waiting.cend(),
                       [quizId](const Submission& s) { return s.quizId == quizId; });
}

bool QuizOutbox::isSending(qint64 quizId) const {
    return m_reply && m_sendingQuiz == quizId;
}

QSet<qint64> QuizOutbox::waitingQuizzes() const {
    QSet<qint64> ids;
    for (const Submission& s : m_waiting) {
        ids.insert(s.quizId);
    }
    return ids;
}

// Holding does not stop a resend already on its way, it only keeps sendDue from starting another.
// The release has to call schedule, because a timer that fired meanwhile was used up without
// sending.
void QuizOutbox::setHeld(bool held) {
    m_held = held;
    if (!held) {
        schedule();
    }
}

QString QuizOutbox::filePath() const {
    return m_student ? PrivateFile::ofStudent(*m_student, kFileName) : QString();
}

void QuizOutbox::studentChanged() {
    const ProfileData* profile = Session::instance().profileData();
    if (!profile || (m_student && *m_student == profile->data.id)) {
        return;
    }
    m_student = profile->data.id;
    // What failed before the profile was known joins what waited from an earlier run.
    const QList<Submission> unsaved = m_waiting;
    load();
    for (const Submission& s : unsaved) {
        if (!isWaiting(s.quizId)) {
            m_waiting.append(s);
        }
    }
    save();
    // What waited from an earlier run goes at once.
    const qint64 now = Timing::current().nowMs();
    // load leaves m_due empty, so it is rebuilt here with one entry per submission. The tries are
    // kept: an entry loaded with 3 goes now, and if that fails it waits 120 s.
    m_due.clear();
    for (qsizetype i = 0; i < m_waiting.size(); ++i) {
        m_due.append(now);
    }
    emit waitingChanged();
    schedule();
}

void QuizOutbox::endSession() {
    ++m_generation;
    if (m_reply) {
        m_reply->abort();
    }
    m_reply = nullptr;
    m_sendingQuiz.reset();
    m_held = false;
    discardTimer(m_timer);
    // The file stays: the submissions go again when this student signs in again.
    m_student.reset();
    const bool hadAny = !m_waiting.isEmpty();
    // With m_student already empty, save does nothing, so emptying the lists cannot remove the
    // file.
    m_waiting.clear();
    m_due.clear();
    if (hadAny) {
        emit waitingChanged();
    }
}

// Replaces the old timer with one for the earliest due time; a time already past gives a wait of
// 0. While a reply is pending no timer is set, since answered calls this again.
void QuizOutbox::schedule() {
    discardTimer(m_timer);
    if (m_waiting.isEmpty() || m_reply || m_held) {
        return;
    }
    const qint64 next = *std::min_element(m_due.cbegin(), m_due.cend());
    const qint64 wait = std::max<qint64>(0, next - Timing::current().nowMs());
    m_timer = Timing::current().createTimer();
    connect(m_timer.get(), &AppTimer::timeout, this, &QuizOutbox::sendDue);
    m_timer->start(static_cast<int>(wait), false);
}

void QuizOutbox::sendDue() {
    discardTimer(m_timer);
    if (m_reply || m_held || m_waiting.isEmpty()) {
        return;
    }
    // The one due first (the oldest among those due at the same time).
    const qint64 now = Timing::current().nowMs();
    qsizetype at = 0;
    for (qsizetype i = 1; i < m_due.size(); ++i) {
        if (m_due.at(i) < m_due.at(at)) {
            at = i;
        }
    }
    // The entry the timer was set for may have been forgotten, leaving only later ones, so the
    // timer is set anew.
    if (m_due.at(at) > now) {
        schedule();
        return;
    }
    const Submission& s = m_waiting.at(at);
    qCInfo(lcQuiz) << "sending the answers of quiz" << s.quizId << "again, try" << s.tries + 1;
    m_sendingQuiz = s.quizId;
    const quint64 generation = m_generation;
    m_reply = api::submitQuiz(s.quizId, s.batchId, s.answer, s.message);
    m_reply->then(this, [this, generation](const ApiResult& result) {
        if (generation == m_generation) {
            answered(result);
        }
    });
}

void QuizOutbox::answered(const ApiResult& result) {
    // Cleared first, because schedule sets no timer while m_reply is set.
    m_reply = nullptr;
    const qint64 quizId = m_sendingQuiz.value_or(0);
    m_sendingQuiz.reset();
    const auto kept = std::find_if(m_waiting.begin(), m_waiting.end(),
                                   [quizId](const Submission& s) { return s.quizId == quizId; });
    if (kept == m_waiting.end()) {
        schedule(); // replaced by the student's own submission meanwhile
        return;
    }
    const qsizetype at = kept - m_waiting.begin();
    const QJsonValue success = result.data.toObject().value(QStringLiteral("success"));
    if (result.ok() || !mayResend(result)) {
        if (result.ok() && success.toBool()) {
            qCInfo(lcQuiz) << "the portal accepted the answers of quiz" << quizId;
            // Removed before the signal, so a listener that asks isWaiting already gets false.
            forget(quizId);
            emit accepted(quizId);
        } else if (result.ok() && !success.isBool()) {
            // No verdict: whether it was taken is unknown, so it is not sent again blindly.
            qCWarning(lcQuiz) << "the portal's answer to quiz" << quizId << "has no success flag";
            forget(quizId);
        } else {
            qCWarning(lcQuiz) << "the portal refused the answers of quiz" << quizId << "("
                              << result.statusCode << ")";
            forget(quizId);
        }
        schedule();
        return;
    }
    // For a submission kept with 0 tries, the first failed resend makes it 1 and puts the next one
    // 15 s from now. The count is saved, so a later run goes on from it.
    m_waiting[at].tries += 1;
    m_due[at] = Timing::current().nowMs() + delayMs(m_waiting.at(at).tries);
    qCInfo(lcQuiz) << "the answers of quiz" << quizId << "did not go through:" << result.errorText;
    save();
    schedule();
}

// Fills m_waiting only; the caller has to rebuild m_due before anything is scheduled. An entry
// without a numeric quiz id or an answer array is skipped, while a missing batch id, message or
// count becomes empty or 0.
void QuizOutbox::load() {
    m_waiting.clear();
    m_due.clear();
    bool unreadable = false;
    const QJsonArray waiting =
        PrivateFile::readObject(filePath(), &unreadable).value(kWaiting).toArray();
    if (unreadable) {
        qCWarning(lcQuiz) << "the waiting submissions cannot be read";
        return;
    }
    for (const QJsonValue& v : waiting) {
        const QJsonObject o = v.toObject();
        if (!o.value(kQuizId).isDouble() || !o.value(kAnswer).isArray()) {
            continue;
        }
        m_waiting.append({static_cast<qint64>(o.value(kQuizId).toDouble()),
                          o.value(kBatchId).toString(), o.value(kAnswer).toArray(),
                          o.value(kMessage).toString(), o.value(kTries).toInt()});
    }
}

// Due times are not written, since studentChanged sets them anew. Without a student there is no
// file, and the submissions stay in memory until a profile arrives.
void QuizOutbox::save() const {
    if (!m_student) {
        return;
    }
    QJsonArray waiting;
    for (const Submission& s : m_waiting) {
        waiting.append(QJsonObject{{kQuizId, s.quizId},
                                   {kBatchId, s.batchId},
                                   {kAnswer, s.answer},
                                   {kMessage, s.message},
                                   {kTries, s.tries}});
    }
    if (waiting.isEmpty()) {
        QFile::remove(filePath());
        return;
    }
    if (!PrivateFile::write(
            filePath(),
            QJsonDocument(QJsonObject{{kWaiting, waiting}}).toJson(QJsonDocument::Compact))) {
        qCWarning(lcQuiz) << "the waiting submissions cannot be written";
    }
}

} // namespace qemi
