#pragma once

#include "app/common/storage/background_writer.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>

namespace qemi {

class QuizOutbox;
class SessionLifecycle;

// The open quiz attempt, kept on disk as it goes so that it outlives the program: every change
// of an answer is written at once (off the UI thread) to a file of the signed-in student's own.
// When the student signs in again with an attempt whose time is not over, the attempt opens
// again with its answers and the time left; when its time is over, its answers go to the
// outbox as the automatic submission. The file goes when the portal accepted the attempt's
// submission, when the outbox took the answers over, at logout, and when another student signs
// in on this computer.
class QuizJournal : public QObject {
    Q_OBJECT
public:
    struct Attempt {
        qint64 quizId = 0;
        QString batchId;
        QString dueDate;          // the quiz's due date as the list gave it, for the clock line
        qint64 startedAtMs = 0;   // the wall clock at the start
        qint64 startedMonoMs = 0; // the program's monotonic clock at the start
        QString bootId;           // the running system's boot, when known
        qint64 durationSeconds = 0;
        QJsonValue detail;  // the quiz's questions as the portal answered them
        QJsonArray answers; // one entry per question: the option's text, or null

        bool operator==(const Attempt&) const = default;
    };

    // outbox takes the answers of an attempt whose time ran out while the program was not
    // running; lifecycle tells of a logout.
    QuizJournal(QuizOutbox* outbox, SessionLifecycle* lifecycle, QObject* parent = nullptr);
    ~QuizJournal() override;

    // A new attempt starts: it replaces whatever was kept.
    void begin(const Attempt& attempt);
    // The open attempt's answers changed.
    void setAnswers(const QJsonArray& answers);
    // The attempt of that quiz is over (its submission accepted, or taken over by the outbox).
    void finish(qint64 quizId);

    // The attempt kept from an earlier run that may go on now (its time not over), until the
    // quiz page takes it.
    const std::optional<Attempt>& resumable() const { return m_resumable; }
    std::optional<Attempt> takeResumable();
    // Seconds of the attempt's time still left now (never below 0).
    static qint64 secondsLeft(const Attempt& attempt);
    // The running system's boot identity; empty where the system tells none.
    static QString currentBootId();

    // The signed-in student's file; empty without a student.
    QString filePath() const;
    // Waits until every change so far is on disk (for tests and the program's end).
    void flush();
    BackgroundWriter::Cost writeCost() const { return m_writer.cost(); }

signals:
    // An attempt of an earlier run may go on: the quiz page should open it.
    void resumableChanged();

private:
    void studentChanged();
    void endSession();
    void loggedOut();
    void load();
    void save();
    void forgetOtherStudents() const;
    // Opens the attempt page once the home frame's navigator shows its first page.
    void openAttemptPage();

    QPointer<QuizOutbox> m_outbox;
    std::optional<qint64> m_student;
    std::optional<Attempt> m_attempt;
    std::optional<Attempt> m_resumable;
    BackgroundWriter m_writer;
};

} // namespace qemi
