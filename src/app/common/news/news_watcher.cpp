/*
 * Turns list readings into desktop notifications by comparing each item's state text with the one
 * recorded for the student. Readings arrive from NewsFeed signals or from the timer-driven
 * checkNow(), and both go through onQuizzes(), onAssignments() or onMessages() into compare(),
 * which tells, records and saves. A student must be set for this: studentChanged() loads the
 * record and starts the timer, and endSession() drops both. m_generation ties each answer to the
 * session that asked for it.
 */
#include "app/common/news/news_watcher.h"

#include "app/common/rest/api/assignment_api.h"
#include "app/common/rest/api/contact_api.h"
#include "app/common/rest/api/quiz_api.h"
#include "app/common/rest/dio_reply.h"
#include "app/common/session/session.h"
#include "app/common/storage/private_file.h"
#include "app/common/util/app_settings.h"
#include "app/data/read_record.h"
#include "app/platform/desktop_notifier.h"
#include "app/platform/platform_logging.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QWindow>

namespace qemi {

namespace {

// The file holds one object such as {"told": {"quiz/12": "open"}, "known": ["quiz"]}; load() and
// save() must agree on these keys.
const QString kFileName = QStringLiteral("told.json");
const QString kTold = QStringLiteral("told");
const QString kKnown = QStringLiteral("known");

// The name serves both as the entry in the saved "known" list and as the notification tag that
// onActivated() matches. Renaming one makes that section's next list count as a first reading
// again.
QString sectionName(NewsFeed::Section section) {
    switch (section) {
    case NewsFeed::Section::Quizzes:
        return QStringLiteral("quiz");
    case NewsFeed::Section::Assignments:
        return QStringLiteral("assignment");
    case NewsFeed::Section::Messages:
        return QStringLiteral("message");
    }
    return {};
}

} // namespace

NewsWatcher::NewsWatcher(QObject* parent)
    : QObject(parent),
      m_windowActive([] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }) {
    connect(&Session::instance(), &Session::profileChanged, this, &NewsWatcher::studentChanged);
    connect(&Session::instance(), &Session::ended, this, &NewsWatcher::endSession);
    NewsFeed& feed = NewsFeed::instance();
    connect(&feed, &NewsFeed::quizzesRead, this, &NewsWatcher::onQuizzes);
    connect(&feed, &NewsFeed::assignmentsRead, this, &NewsWatcher::onAssignments);
    connect(&feed, &NewsFeed::messagesRead, this, &NewsWatcher::onMessages);
    connect(&DesktopNotifier::instance(), &DesktopNotifier::activated, this,
            &NewsWatcher::onActivated);
    // The profile may already be there when the watcher is built, in which case no profileChanged
    // signal would announce it.
    studentChanged();
}

NewsWatcher::~NewsWatcher() {
    ++m_generation;
    discardTimer(m_timer);
}

QString NewsWatcher::filePath() const {
    return m_student ? PrivateFile::ofStudent(*m_student, kFileName) : QString();
}

// A QPointer turns null when its reply is deleted, so a check counts as running until the last of
// its reply objects is gone.
bool NewsWatcher::isChecking() const {
    return std::any_of(m_checks.cbegin(), m_checks.cend(),
                       [](const QPointer<DioReply>& r) { return !r.isNull(); });
}

void NewsWatcher::studentChanged() {
    const ProfileData* profile = Session::instance().profileData();
    // A profile refresh for the same student stops here, so it neither reloads the record nor
    // restarts the timer. After endSession() m_student is empty, so the same student signing in
    // again passes.
    if (!profile || (m_student && *m_student == profile->data.id)) {
        return;
    }
    m_student = profile->data.id;
    load();
    m_minutes = AppSettings::instance().newsCheckMinutes();
    startTimer();
}

void NewsWatcher::endSession() {
    // Answers still on their way carry the old generation and are ignored; otherwise a list of
    // this student could be compared with the next student's record.
    ++m_generation;
    discardTimer(m_timer);
    m_checks.clear();
    m_writer.flush();
    m_student.reset();
    m_told.clear();
    m_known.clear();
}

void NewsWatcher::startTimer() {
    discardTimer(m_timer);
    // Zero or less means no timer, and news then comes from the sections' own polls unless
    // checkNow() is called directly.
    if (m_minutes <= 0) {
        return;
    }
    m_timer = Timing::current().createTimer();
    connect(m_timer.get(), &AppTimer::timeout, this, &NewsWatcher::checkNow);
    // Minutes become milliseconds: 5 gives 300000.
    m_timer->start(m_minutes * 60 * 1000, true);
}

void NewsWatcher::checkNow() {
    // One reply that is still alive holds back the whole next round, not just its own section.
    if (!m_student || m_windowActive() || isChecking()) {
        return;
    }
    // The pointers left here are all null, since isChecking() was false; clearing keeps the list
    // from growing with each round.
    m_checks.clear();
    for (NewsFeed::Section section : {NewsFeed::Section::Quizzes, NewsFeed::Section::Assignments,
                                      NewsFeed::Section::Messages}) {
        // What a section's own poll reads comes from that poll.
        if (!NewsFeed::instance().isPolling(section)) {
            check(section);
        }
    }
}

void NewsWatcher::check(NewsFeed::Section section) {
    DioReply* reply = section == NewsFeed::Section::Quizzes       ? api::getQuizzes()
                      : section == NewsFeed::Section::Assignments ? api::getAssignments()
                                                                  : api::getMessages();
    m_checks.append(reply);
    // Captured by value, so the answer is judged by the session in which the request was sent.
    const quint64 generation = m_generation;
    reply->then(this, [this, generation, section](const ApiResult& result) {
        if (generation != m_generation) {
            return;
        }
        switch (section) {
        case NewsFeed::Section::Quizzes:
            // An answer that yields no record skips the comparison, so a failed first check does
            // not use up the silent first reading.
            if (Read<QuizResponse> r = readRecord<QuizResponse>(result)) {
                onQuizzes(r->data);
            }
            break;
        case NewsFeed::Section::Assignments:
            if (Read<AssignmentApiResponse> r = readRecord<AssignmentApiResponse>(result)) {
                onAssignments(r->data);
            }
            break;
        case NewsFeed::Section::Messages:
            if (Read<chat::MessageResponse> r = readRecord<chat::MessageResponse>(result)) {
                // Only the first entry's messages are read. An empty answer still goes on as an
                // empty list, which marks the section as known, so the first message to arrive
                // later is told.
                onMessages(r->data.isEmpty() ? QList<chat::FormattedMessage>()
                                             : r->data.first().formattedMessages);
            }
            break;
        }
    });
}

void NewsWatcher::onQuizzes(const QList<Quiz>& quizzes) {
    QList<Item> items;
    for (const Quiz& q : quizzes) {
        Item item{QStringLiteral("quiz/") + QString::number(q.id), QStringLiteral("open"),
                  QStringLiteral("New quiz: ") + q.quizTitle, QString()};
        // A result takes precedence over submitted. Result "Passed" with number 8 gives
        // "result:Passed/8", and both missing gives "result:/-1"; a corrected number therefore
        // changes the state and is told again.
        if (q.result) {
            item.state = QStringLiteral("result:") + q.result->result.value_or(QString()) +
                         QLatin1Char('/') + QString::number(q.result->resultsNumbers.value_or(-1));
            item.changedLine = QStringLiteral("Quiz result: ") + q.quizTitle;
        } else if (q.submitted) {
            // changedLine stays empty, so the student's own submission is recorded without a
            // notification.
            item.state = QStringLiteral("submitted");
        }
        items.append(item);
    }
    compare(NewsFeed::Section::Quizzes, items);
}

void NewsWatcher::onAssignments(const QList<Assignment>& assignments) {
    QList<Item> items;
    for (const Assignment& a : assignments) {
        Item item{QStringLiteral("assignment/") + QString::number(a.id), QStringLiteral("open"),
                  QStringLiteral("New assignment: ") + a.assignmentTitle, QString()};
        // Rejection is tested first and hides any result. Its state is constant, so a second
        // rejection is told only if another state, such as "submitted", was read in between.
        if (a.rejected) {
            item.state = QStringLiteral("rejected");
            item.changedLine = QStringLiteral("Assignment rejected: ") + a.assignmentTitle;
        } else if (a.result && (a.result->status || a.result->result)) {
            // Without a status, the result text "B" and no number give the state
            // "result:marked/B/-1" and the line "Assignment marked: " with the title.
            const QString status = a.result->status.value_or(QStringLiteral("marked"));
            item.state = QStringLiteral("result:") + status + QLatin1Char('/') +
                         a.result->result.value_or(QString()) + QLatin1Char('/') +
                         QString::number(a.result->totalNumbers.value_or(-1));
            item.changedLine =
                QStringLiteral("Assignment ") + status + QStringLiteral(": ") + a.assignmentTitle;
        } else if (a.submitted) {
            item.state = QStringLiteral("submitted");
        }
        items.append(item);
    }
    compare(NewsFeed::Section::Assignments, items);
}

// The state is the same for each message, so a message can be told only when its key is new, never
// for a change.
void NewsWatcher::onMessages(const QList<chat::FormattedMessage>& messages) {
    QList<Item> items;
    for (const chat::FormattedMessage& m : messages) {
        // The student's own messages are recorded, never told.
        items.append(
            {QStringLiteral("message/") + m.key(), QStringLiteral("seen"),
             m.isFromUserOne ? QString() : QStringLiteral("New message from ") + m.senderName,
             QString()});
    }
    compare(NewsFeed::Section::Messages, items);
}

// Tells and records the differences between a list and m_told. Items missing from the list keep
// their record, so one that disappears and comes back in the same state is not told again.
void NewsWatcher::compare(NewsFeed::Section section, const QList<Item>& items) {
    if (!m_student) {
        return;
    }
    const QString name = sectionName(section);
    // The first reading for this student records what exists and tells nothing.
    const bool first = !m_known.contains(name);
    // A first reading is saved even when the list is empty; otherwise the section would not be
    // known after a restart and its first real item would pass in silence.
    bool changed = first;
    for (const Item& item : items) {
        const auto it = m_told.find(item.key);
        if (it == m_told.end()) {
            if (!first && !item.newLine.isEmpty()) {
                tell(item.newLine, section);
            }
            // Recorded whether or not it was told, and at once, so a second item with the same key
            // in this list is not new.
            m_told.insert(item.key, item.state);
            changed = true;
        } else if (*it != item.state) {
            if (!first && !item.changedLine.isEmpty()) {
                tell(item.changedLine, section);
            }
            *it = item.state;
            changed = true;
        }
    }
    qCDebug(lcNotify).noquote() << name << "list read:" << items.size() << "items"
                                << (first ? "(the first reading: recorded)" : "");
    // Set before save(), so that the file includes this section.
    m_known.insert(name);
    if (changed) {
        save();
    }
}

void NewsWatcher::tell(const QString& line, NewsFeed::Section section) {
    // compare() records the item all the same, so news that arrives while the window is active is
    // not told later.
    if (m_windowActive()) {
        return; // the student is looking at the window: the section shows it
    }
    qCInfo(lcNotify).noquote() << "telling:" << line;
    // The section name travels as the tag and should come back in onActivated() on a click.
    DesktopNotifier::instance().show(line, sectionName(section));
}

void NewsWatcher::onActivated(const QString& tag) {
    if (!m_student) {
        return;
    }
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        // The program's own windows, not a popup or a tool tip.
        if (window->type() == Qt::Window &&
            (window->isVisible() || window->windowStates() & Qt::WindowMinimized)) {
            // Only the minimised bit is cleared, so a maximised window returns maximised. Windows
            // that are hidden without being minimised were skipped above.
            window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
            window->show();
            window->raise();
            window->requestActivate();
        }
    }
    // A tag that matches no section raises the window but opens nothing.
    for (NewsFeed::Section section : {NewsFeed::Section::Quizzes, NewsFeed::Section::Assignments,
                                      NewsFeed::Section::Messages}) {
        if (sectionName(section) == tag) {
            emit sectionWanted(section);
        }
    }
}

// Replaces the memory of the previous student. If the file yields an empty object, both sets stay
// empty and each section's next list counts as a first reading.
void NewsWatcher::load() {
    m_told.clear();
    m_known.clear();
    const QJsonObject root = PrivateFile::readObject(filePath());
    const QJsonObject told = root.value(kTold).toObject();
    for (auto it = told.constBegin(); it != told.constEnd(); ++it) {
        m_told.insert(it.key(), it.value().toString());
    }
    for (const QJsonValue& v : root.value(kKnown).toArray()) {
        m_known.insert(v.toString());
    }
}

// Writes the full record each time, not just the changes, so the latest write alone is enough to
// restore the state.
void NewsWatcher::save() {
    QJsonObject told;
    for (auto it = m_told.cbegin(); it != m_told.cend(); ++it) {
        told.insert(it.key(), it.value());
    }
    QJsonArray known;
    for (const QString& name : m_known) {
        known.append(name);
    }
    m_writer.write(
        filePath(),
        QJsonDocument(QJsonObject{{kTold, told}, {kKnown, known}}).toJson(QJsonDocument::Compact));
}

} // namespace qemi
