#pragma once

#include "app/common/news/news_feed.h"
#include "app/common/rest/api_result.h"
#include "app/common/storage/background_writer.h"
#include "app/core/timing.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <functional>
#include <memory>
#include <optional>

namespace qemi {

class DioReply;

// Tells the student what is new while the window is not in front: a new quiz, a new assignment,
// a message of the staff in the contact thread, a quiz's result, an assignment's verdict. It
// learns them from the sections' own polls and, every few minutes while the window is hidden,
// minimised or not active, from a check of its own of the lists no poll reads (never two checks
// at once). Each new thing gives one desktop notification; a click on it brings the window to the
// front with that section open. What has been told is kept per student in a private file, so a
// restart, a second poll or a reconnect never tells a thing twice; the first reading of a list
// for a student only records what exists.
class NewsWatcher : public QObject {
    Q_OBJECT
public:
    explicit NewsWatcher(QObject* parent = nullptr);
    ~NewsWatcher() override;

    // Whether the student is looking at the window; by default whether the application is the
    // active one.
    void setWindowActiveProbe(std::function<bool()> probe) { m_windowActive = std::move(probe); }
    // One check of the lists no poll reads, unless the window is active, no student is signed
    // in or a check runs.
    void checkNow();
    bool isChecking() const;
    // Minutes between background checks (0: none), from the settings at each sign-in.
    int checkMinutes() const { return m_minutes; }
    QString filePath() const;
    void flush() { m_writer.flush(); }

signals:
    // A notification was clicked: the window is in front; the section should open.
    void sectionWanted(qemi::NewsFeed::Section section);

private:
    struct Item {
        QString key;
        QString state;
        QString newLine;     // told when the item is new; empty: never told
        QString changedLine; // told when its state changed; empty: a change is not told
    };
    void studentChanged();
    void endSession();
    void startTimer();
    void compare(NewsFeed::Section section, const QList<Item>& items);
    void tell(const QString& line, NewsFeed::Section section);
    void onQuizzes(const QList<Quiz>& quizzes);
    void onAssignments(const QList<Assignment>& assignments);
    void onMessages(const QList<chat::FormattedMessage>& messages);
    void check(NewsFeed::Section section);
    void onActivated(const QString& tag);
    void load();
    void save();

    std::function<bool()> m_windowActive;
    std::optional<qint64> m_student;
    // State of each thing by its key ("quiz/12", "assignment/3", "message/<digest>").
    QHash<QString, QString> m_told;
    // The sections read at least once for this student.
    QSet<QString> m_known;
    int m_minutes = 0;
    std::unique_ptr<AppTimer> m_timer;
    QList<QPointer<DioReply>> m_checks;
    quint64 m_generation = 0;
    BackgroundWriter m_writer;
};

} // namespace qemi
