#pragma once

#include "app/common/search/search_index.h"
#include "app/data/models/assignment_model.h"
#include "app/data/models/quiz_response.h"
#include "app/data/models/user_chat_model.h"
#include "app/data/models/video_catalogue.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>

namespace qemi {

class DioReply;

// The header search's own copies of what it searches: the lectures of every category, the
// quizzes, the assignments, the course notes, the student's files and the contact thread's
// messages, fetched through the API client the first time the search is used in a session (a
// kind that failed is asked for again the next time the field is entered), and kept as entries
// of the search index.
// The lists the sections' polls read (quizzes, assignments, messages) replace the copies as they
// arrive. Everything is forgotten when the Session ends.
class SearchLoader : public QObject {
    Q_OBJECT
public:
    explicit SearchLoader(QObject* parent = nullptr);
    ~SearchLoader() override;

    // Fetches every kind neither loaded nor on its way, and those that failed only when
    // retryFailed; nothing without a signed-in student.
    void loadMissing(bool retryFailed);
    bool isLoading() const;
    bool isLoaded(search::Kind kind) const { return m_loaded.contains(kind); }
    // The lecture of that key (its id), or null.
    const VideoData* lecture(const QString& key) const;

    // The entries of each record kind, as the index takes them.
    static QList<search::Entry> entriesOf(const QList<Quiz>& quizzes);
    static QList<search::Entry> entriesOf(const QList<Assignment>& assignments);
    static QList<search::Entry> entriesOf(const QList<chat::FormattedMessage>& messages);

signals:
    // The entries of a kind arrived (or changed).
    void entriesChanged(qemi::search::Kind kind, const QList<qemi::search::Entry>& entries);
    void loadingChanged();

private:
    void load(search::Kind kind);
    void loadLectures();
    void publish(search::Kind kind, const QList<search::Entry>& entries);
    void publishLectures();
    void finish(search::Kind kind, bool ok);
    void clear();

    QSet<search::Kind> m_loaded;
    QSet<search::Kind> m_failed;
    QSet<search::Kind> m_loading;
    QList<QPointer<DioReply>> m_replies;
    // The lectures of each category, in the categories' order; a category not yet answered is
    // empty.
    QList<QList<VideoData>> m_lectures;
    int m_categoriesWaiting = 0;
    bool m_categoriesFailed = false;
    QHash<QString, VideoData> m_lectureByKey;
    quint64 m_generation = 0;
};

} // namespace qemi
