/*
 * Keeps the open quiz attempt in a file of the signed-in student, so that it survives the end of
 * the program. begin, setAnswers and finish follow the running attempt, and save rewrites the
 * whole file at each change. When a profile arrives, studentChanged loads the file and either
 * offers the attempt through m_resumable or, with no time left, hands its answers to the outbox.
 * m_attempt is what the file mirrors, while m_resumable is a copy waiting for takeResumable.
 * Ending the session keeps the file; logging out removes it.
 */
#include "app/modules/quiz/controllers/quiz_journal.h"

#include "app/common/session/session.h"
#include "app/common/session/session_lifecycle.h"
#include "app/common/storage/private_file.h"
#include "app/core/navigator.h"
#include "app/core/route_names.h"
#include "app/core/route_shown.h"
#include "app/core/timing.h"
#include "app/modules/quiz/controllers/quiz_logging.h"
#include "app/modules/quiz/controllers/quiz_outbox.h"
#include "app/modules/widgets/toast_model.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <algorithm>
#include <memory>
#include <utility>

namespace qemi {

namespace {

const QString kFileName = QStringLiteral("quiz-journal.json");
// These keys are the file format shared by save() and load(): renaming one makes attempts already
// on disk unreadable or incomplete.
const QString kQuizId = QStringLiteral("quiz_id");
const QString kBatchId = QStringLiteral("batch_id");
const QString kDueDate = QStringLiteral("due_date");
const QString kStartedAt = QStringLiteral("started_at_ms");
const QString kStartedMono = QStringLiteral("started_mono_ms");
const QString kBootId = QStringLiteral("boot_id");
const QString kDuration = QStringLiteral("duration_s");
const QString kDetail = QStringLiteral("detail");
const QString kAnswers = QStringLiteral("answers");
const QString kTimeUp = QStringLiteral("Time is up, your quiz will be submitted automatically");

// How long the attempt has run: on the monotonic clock while the system has not restarted since
// (a changed wall clock does not count), else on the wall clock.
qint64 elapsedMs(const QuizJournal::Attempt& a) {
    const Timing& clock = Timing::current();
    const qint64 mono = clock.monotonicMs();
    // Monotonic values compare only within one boot. An empty boot id proves nothing, so it leads
    // to the wall clock, and the last test keeps the result from being negative.
    if (!a.bootId.isEmpty() && a.bootId == QuizJournal::currentBootId() &&
        mono >= a.startedMonoMs) {
        return mono - a.startedMonoMs;
    }
    // A wall clock set back behind the start counts as no time elapsed, not as extra time.
    return std::max<qint64>(0, clock.nowMs() - a.startedAtMs);
}

} // namespace

QuizJournal::QuizJournal(QuizOutbox* outbox, SessionLifecycle* lifecycle, QObject* parent)
    : QObject(parent), m_outbox(outbox) {
    connect(&Session::instance(), &Session::profileChanged, this, &QuizJournal::studentChanged);
    connect(&Session::instance(), &Session::ended, this, &QuizJournal::endSession);
    if (lifecycle) {
        connect(lifecycle, &SessionLifecycle::loggingOut, this, &QuizJournal::loggedOut);
    }
    connect(qApp, &QCoreApplication::aboutToQuit, this, &QuizJournal::flush);
    // The profile may already be known, in which case no signal would come to load the kept
    // attempt.
    studentChanged();
}

QuizJournal::~QuizJournal() = default; // the writer finishes what is queued

QString QuizJournal::currentBootId() {
#if defined(Q_OS_LINUX)
    // Linux makes a new id at every boot. Elsewhere, or when the file cannot be opened, the id is
    // empty and elapsedMs uses the wall clock.
    QFile file(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    if (file.open(QIODevice::ReadOnly)) {
        return QString::fromLatin1(file.readAll().trimmed());
    }
#endif
    return {};
}

// Elapsed time is cut to whole seconds: 600 s with 125900 ms gone leaves 600 - 125 = 475. An
// overrun gives 0.
qint64 QuizJournal::secondsLeft(const Attempt& attempt) {
    return std::max<qint64>(0, attempt.durationSeconds - elapsedMs(attempt) / 1000);
}

// The path is empty while no student is known, so callers make sure of m_student first.
QString QuizJournal::filePath() const {
    return m_student ? PrivateFile::ofStudent(*m_student, kFileName) : QString();
}

void QuizJournal::begin(const Attempt& attempt) {
    m_attempt = attempt;
    if (m_resumable) {
        m_resumable.reset(); // a new attempt replaces the one the program could have reopened
        emit resumableChanged();
    }
    // Without a known student this writes nothing; the attempt stays in memory until
    // studentChanged saves it.
    save();
}

void QuizJournal::setAnswers(const QJsonArray& answers) {
    // Unchanged answers do not cause another write of the file.
    if (!m_attempt || m_attempt->answers == answers) {
        return;
    }
    m_attempt->answers = answers;
    save();
}

// Both copies are matched by quiz id, so finishing one quiz, for example after a late resend,
// leaves the attempt of another quiz and its file alone.
void QuizJournal::finish(qint64 quizId) {
    if (m_resumable && m_resumable->quizId == quizId) {
        m_resumable.reset();
        emit resumableChanged();
    }
    if (!m_attempt || m_attempt->quizId != quizId) {
        return;
    }
    m_attempt.reset();
    if (m_student) {
        m_writer.remove(filePath());
    }
}

std::optional<QuizJournal::Attempt> QuizJournal::takeResumable() {
    // Emptied before the signal, so a listener that calls back in finds nothing and the attempt is
    // handed out once. m_attempt stays, so later answers still reach the file.
    std::optional<Attempt> taken = std::exchange(m_resumable, std::nullopt);
    if (taken) {
        emit resumableChanged();
    }
    return taken;
}

void QuizJournal::flush() {
    m_writer.flush();
}

void QuizJournal::studentChanged() {
    const ProfileData* profile = Session::instance().profileData();
    // A profile that arrives again for the same student must not offer the running attempt a
    // second time.
    if (!profile || (m_student && *m_student == profile->data.id)) {
        return;
    }
    m_student = profile->data.id;
    forgetOtherStudents();
    // An attempt begun before the profile was known is this student's.
    const std::optional<Attempt> current = m_attempt;
    load();
    if (current) {
        // load() has cleared or replaced m_attempt, so the running attempt is put back from the
        // copy and written over what the file held.
        m_attempt = current;
        save();
        return;
    }
    if (!m_attempt) {
        return;
    }
    const qint64 left = secondsLeft(*m_attempt);
    if (left > 0) {
        qCInfo(lcQuiz) << "the attempt of quiz" << m_attempt->quizId << "goes on with" << left
                       << "s left";
        // m_attempt keeps its value beside this copy, so setAnswers and finish go on working with
        // the same file.
        m_resumable = m_attempt;
        emit resumableChanged();
        openAttemptPage();
        return;
    }
    // The time ran out while the program was not running: the answers are submitted as the
    // automatic submission, by the outbox, which keeps them until the portal answers.
    qCInfo(lcQuiz) << "the time of quiz" << m_attempt->quizId
                   << "ran out while the program was closed; submitting its answers";
    // A copy, because finish() empties m_attempt.
    const Attempt over = *m_attempt;
    if (m_outbox) {
        // The outbox receives the answers before finish() below removes the journal's file; in the
        // other order a stop in between could lose them.
        m_outbox->keep(
            {over.quizId, over.batchId, over.answers, QStringLiteral("Auto Submited"), 0}, true);
        showNotification(ToastModel::Info, kTimeUp);
    }
    finish(over.quizId);
}

void QuizJournal::openAttemptPage() {
    const QString attemptPage = QString::fromLatin1(Routes::attemptQuiz);
    const auto open = [attemptPage] {
        // When the attempt page is already the current route, it is not opened again.
        if (Navigator::instance().currentRoute(Routes::homeNavigator) != attemptPage) {
            Navigator::instance().toNamed(attemptPage, Routes::homeNavigator);
        }
    };
    if (!Navigator::instance().currentRoute(Routes::homeNavigator).isEmpty()) {
        open();
        return;
    }
    // The home frame is not shown yet: the attempt opens over its first page.
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = whenRouteShown(this, Routes::homeNavigator, QString::fromLatin1(Routes::homeSubView),
                           [this, once, open] {
                               // The handler runs once. It needs its own connection to disconnect,
                               // which exists only after the call returns, hence the shared
                               // pointer filled in afterwards.
                               disconnect(*once);
                               // While waiting, the attempt may have been taken, finished or
                               // dropped with the session; then no page opens.
                               if (m_resumable) {
                                   open();
                               }
                           });
}

void QuizJournal::endSession() {
    // The file stays: the attempt goes on when this student signs in again.
    m_writer.flush();
    // Forgetting the student also lets the next sign-in of the same one pass the early return in
    // studentChanged and load the file again.
    m_student.reset();
    m_attempt.reset();
    if (m_resumable) {
        m_resumable.reset();
        emit resumableChanged();
    }
}

void QuizJournal::loggedOut() {
    // The student chose to leave: the attempt is not kept for a later sign-in.
    if (m_student) {
        // The path depends on m_student, so the file has to go while the student is still known.
        m_writer.remove(filePath());
    }
    m_attempt.reset();
    m_resumable.reset();
}

void QuizJournal::forgetOtherStudents() const {
    // An attempt another student left on this computer goes when this one signs in.
    // The folder of every student's own folder (this one's may not exist yet).
    const QDir students(QFileInfo(QFileInfo(filePath()).absolutePath()).absolutePath());
    // Going up twice from ".../7/quiz-journal.json" gives the folder that holds "7" and its
    // neighbours; with student 7 signed in, the journal in "9" is removed and the one in "7"
    // stays. m_student must be set before this runs.
    for (const QString& folder : students.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (folder != QString::number(*m_student)) {
            const QString other = students.absoluteFilePath(folder + QLatin1Char('/') + kFileName);
            // A failed removal is only logged and does not stop the sign-in or the other folders.
            if (QFile::exists(other) && !QFile::remove(other)) {
                qCWarning(lcQuiz) << "another student's quiz attempt could not be removed";
            }
        }
    }
}

void QuizJournal::load() {
    m_attempt.reset();
    bool unreadable = false;
    const QJsonObject o = PrivateFile::readObject(filePath(), &unreadable);
    // An empty object alone means that nothing was kept; the flag tells it apart from a file that
    // could not be read.
    if (o.isEmpty() && !unreadable) {
        return; // none kept
    }
    // Quiz, answers, duration and start time are required. The other fields may be missing and
    // become empty or 0; without a boot id the elapsed time comes from the wall clock.
    if (unreadable || !o.value(kQuizId).isDouble() || !o.value(kAnswers).isArray() ||
        !o.value(kDuration).isDouble() || !o.value(kStartedAt).isDouble()) {
        qCWarning(lcQuiz) << "the kept quiz attempt is not readable; it is dropped";
        return;
    }
    Attempt a;
    // JSON numbers are read as doubles, which hold whole numbers exactly up to 2^53, far above
    // present-day times in milliseconds.
    a.quizId = static_cast<qint64>(o.value(kQuizId).toDouble());
    a.batchId = o.value(kBatchId).toString();
    a.dueDate = o.value(kDueDate).toString();
    a.startedAtMs = static_cast<qint64>(o.value(kStartedAt).toDouble());
    a.startedMonoMs = static_cast<qint64>(o.value(kStartedMono).toDouble());
    a.bootId = o.value(kBootId).toString();
    a.durationSeconds = static_cast<qint64>(o.value(kDuration).toDouble());
    a.detail = o.value(kDetail);
    a.answers = o.value(kAnswers).toArray();
    m_attempt = a;
}

void QuizJournal::save() {
    // Both are needed: the student gives the path, the attempt the content.
    if (!m_student || !m_attempt) {
        return;
    }
    const Attempt& a = *m_attempt;
    // A field added here must also be read in load(), or it is lost when the program starts again.
    const QJsonObject o{{kQuizId, a.quizId},
                        {kBatchId, a.batchId},
                        {kDueDate, a.dueDate},
                        {kStartedAt, a.startedAtMs},
                        {kStartedMono, a.startedMonoMs},
                        {kBootId, a.bootId},
                        {kDuration, a.durationSeconds},
                        {kDetail, a.detail},
                        {kAnswers, a.answers}};
    m_writer.write(filePath(), QJsonDocument(o).toJson(QJsonDocument::Compact));
}

} // namespace qemi
