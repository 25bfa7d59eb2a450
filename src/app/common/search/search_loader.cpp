/*
 * Fetches the lists the search works on and sends each out as entries through entriesChanged.
 * loadMissing starts a request for each kind that needs one; the answer is turned into entries and
 * published, and finish records how it went. A kind is in m_loading while its request is out, then
 * in m_loaded or m_failed. Lectures need two rounds, the categories first and then the videos of
 * each. m_generation ties answers to a session: clear raises it, and an answer that carries an
 * older number is dropped.
 */
#include "app/common/search/search_loader.h"

#include "app/common/news/news_feed.h"
#include "app/common/rest/api/assignment_api.h"
#include "app/common/rest/api/contact_api.h"
#include "app/common/rest/api/documents_api.h"
#include "app/common/rest/api/quiz_api.h"
#include "app/common/rest/api/video_api.h"
#include "app/common/rest/dio_reply.h"
#include "app/common/search/search_controller.h"
#include "app/common/search/search_logging.h"
#include "app/common/session/session.h"
#include "app/data/models/course_notes_model.h"
#include "app/data/models/user_files_model.h"
#include "app/data/read_record.h"

#include <QLoggingCategory>
#include <QTextDocumentFragment>
#include <QUrl>

namespace qemi {

using search::Entry;
using search::Kind;

namespace {

// loadMissing goes through this list, so a kind left out of it would not be fetched.
constexpr Kind kAllKinds[] = {Kind::Lecture, Kind::Quiz, Kind::Assignment,
                              Kind::Note,    Kind::File, Kind::Message};

const QString kAttachmentPrefix = QStringLiteral("files:");

QList<Entry> entriesOf(const QList<Document>& notes) {
    QList<Entry> entries;
    for (const Document& d : notes) {
        // The description is an HTML fragment: its text is what the student reads.
        entries.append({Kind::Note, QString::number(d.id), d.fileName,
                        QTextDocumentFragment::fromHtml(d.description).toPlainText()});
    }
    return entries;
}

// The type can be searched as well as the name: a "pdf" file without a name gets the title "PDF
// file", and its description is "PDF", followed by the date when there is one.
QList<Entry> entriesOf(const QList<FileData>& files) {
    QList<Entry> entries;
    for (const FileData& f : files) {
        const QString type = f.type.toUpper();
        entries.append({Kind::File, QString::number(f.id),
                        f.fileName.isEmpty() ? type + QStringLiteral(" file") : f.fileName,
                        f.date ? type + QStringLiteral(" · ") + *f.date : type});
    }
    return entries;
}

} // namespace

SearchLoader::SearchLoader(QObject* parent) : QObject(parent) {
    connect(&Session::instance(), &Session::ended, this, &SearchLoader::clear);
    // The sections' polls bring fresher copies of their lists than the search's own.
    NewsFeed& feed = NewsFeed::instance();
    // A list from the feed replaces the entries but leaves m_loaded as it was, so a kind the feed
    // has already brought is still requested by the search on first use.
    connect(&feed, &NewsFeed::quizzesRead, this,
            [this](const QList<Quiz>& quizzes) { publish(Kind::Quiz, entriesOf(quizzes)); });
    connect(&feed, &NewsFeed::assignmentsRead, this, [this](const QList<Assignment>& assignments) {
        publish(Kind::Assignment, entriesOf(assignments));
    });
    connect(&feed, &NewsFeed::messagesRead, this,
            [this](const QList<chat::FormattedMessage>& messages) {
                publish(Kind::Message, entriesOf(messages));
            });
}

SearchLoader::~SearchLoader() {
    ++m_generation;
}

bool SearchLoader::isLoading() const {
    return !m_loading.isEmpty();
}

// The pointer leads into m_lectureByKey, so it holds only until the next publishLectures or clear.
// An unknown key gives null.
const VideoData* SearchLoader::lecture(const QString& key) const {
    const auto it = m_lectureByKey.constFind(key);
    return it == m_lectureByKey.cend() ? nullptr : &*it;
}

void SearchLoader::loadMissing(bool retryFailed) {
    if (Session::instance().token().isEmpty()) {
        return;
    }
    const bool wasLoading = isLoading();
    for (Kind kind : kAllKinds) {
        // A kind enters m_loading before its request starts, so the calls that come with each key
        // do not ask twice. A failed kind is skipped unless retryFailed is set, and leaves
        // m_failed when it is asked for again.
        if (!m_loaded.contains(kind) && !m_loading.contains(kind) &&
            (retryFailed || !m_failed.contains(kind))) {
            m_failed.remove(kind);
            m_loading.insert(kind);
            load(kind);
        }
    }
    // One signal serves the whole batch, and none is sent if something was already loading.
    if (wasLoading != isLoading()) {
        emit loadingChanged();
    }
}

void SearchLoader::load(Kind kind) {
    if (kind == Kind::Lecture) {
        loadLectures();
        return;
    }
    DioReply* reply = kind == Kind::Quiz         ? api::getQuizzes()
                      : kind == Kind::Assignment ? api::getAssignments()
                      : kind == Kind::Note       ? api::getCourseNotes()
                      : kind == Kind::File       ? api::getUserFiles()
                                                 : api::getMessages();
    m_replies.append(reply);
    // Copied into the callback. If it is 3 and clear raises the member to 4 before the answer
    // comes, the answer neither publishes nor touches the sets of the next session.
    const quint64 generation = m_generation;
    reply->then(this, [this, generation, kind](const ApiResult& result) {
        if (generation != m_generation) {
            return;
        }
        bool ok = false;
        switch (kind) {
        case Kind::Quiz:
            // If the answer yields no record, ok stays false and finish marks the kind as failed;
            // entries published earlier stay in place.
            if (Read<QuizResponse> r = readRecord<QuizResponse>(result)) {
                publish(kind, entriesOf(r->data));
                ok = true;
            }
            break;
        case Kind::Assignment:
            if (Read<AssignmentApiResponse> r = readRecord<AssignmentApiResponse>(result)) {
                publish(kind, entriesOf(r->data));
                ok = true;
            }
            break;
        case Kind::Note:
            if (Read<CourseNotesApiResponse> r = readRecord<CourseNotesApiResponse>(result)) {
                // The qualifier is needed: inside the class, the member overloads of entriesOf
                // hide the ones for notes and files above.
                publish(kind, qemi::entriesOf(r->data));
                ok = true;
            }
            break;
        case Kind::File:
            if (Read<UserFiles> r = readRecord<UserFiles>(result)) {
                publish(kind, qemi::entriesOf(r->data));
                ok = true;
            }
            break;
        case Kind::Message:
            if (Read<chat::MessageResponse> r = readRecord<chat::MessageResponse>(result)) {
                // Only the first element of data is read. No element at all counts as a list that
                // loaded and is empty.
                publish(kind, entriesOf(r->data.isEmpty() ? QList<chat::FormattedMessage>()
                                                          : r->data.first().formattedMessages));
                ok = true;
            }
            break;
        case Kind::Lecture:
            break;
        }
        finish(kind, ok);
    });
}

void SearchLoader::loadLectures() {
    m_lectures.clear();
    m_categoriesFailed = false;
    const quint64 generation = m_generation;
    DioReply* reply = api::getCategories();
    m_replies.append(reply);
    reply->then(this, [this, generation](const ApiResult& result) {
        if (generation != m_generation) {
            return;
        }
        Read<UserCourseCategories> categories = readRecord<UserCourseCategories>(result);
        if (!categories) {
            finish(Kind::Lecture, false);
            return;
        }
        // One slot per category: answers may come in any order and the lectures still follow the
        // order of the categories.
        m_lectures = QList<QList<VideoData>>(categories->data.size());
        m_categoriesWaiting = static_cast<int>(categories->data.size());
        // Without categories no answer would ever count down to zero, so the kind is finished
        // here; the loop below then has nothing to do.
        if (m_categoriesWaiting == 0) {
            publishLectures();
            finish(Kind::Lecture, true);
        }
        for (qsizetype i = 0; i < categories->data.size(); ++i) {
            const CourseCategory& c = categories->data.at(i);
            DioReply* videos = api::getCategoryWiseVideos(c.id, c.batchId);
            m_replies.append(videos);
            videos->then(this, [this, generation, i](const ApiResult& answer) {
                if (generation != m_generation) {
                    return;
                }
                if (Read<VideosResponseModel> r = readRecord<VideosResponseModel>(answer)) {
                    m_lectures[i] = r->data;
                    // Lectures can be found as each category arrives. If one of three fails, the
                    // other two are still published and the count still reaches 0, but finish
                    // records a failure, so that a later retry asks for all of them again.
                    publishLectures();
                } else {
                    m_categoriesFailed = true;
                }
                if (--m_categoriesWaiting == 0) {
                    finish(Kind::Lecture, !m_categoriesFailed);
                }
            });
        }
    });
}

void SearchLoader::publishLectures() {
    QList<Entry> entries;
    m_lectureByKey.clear();
    for (const QList<VideoData>& category : std::as_const(m_lectures)) {
        for (const VideoData& v : category) {
            const QString key = QString::number(v.id);
            if (m_lectureByKey.contains(key)) {
                continue; // a lecture listed in two categories is found once
            }
            // The map is filled before publish, so lecture(key) already has an answer when the new
            // results can be opened.
            m_lectureByKey.insert(key, v);
            entries.append({Kind::Lecture, key, v.title, v.courseDescription});
        }
    }
    publish(Kind::Lecture, entries);
}

void SearchLoader::publish(Kind kind, const QList<Entry>& entries) {
    // Keeps a list that arrives without a token, from the feed for example, out of the search.
    if (Session::instance().token().isEmpty()) {
        return;
    }
    emit entriesChanged(kind, entries);
}

void SearchLoader::finish(Kind kind, bool ok) {
    m_loading.remove(kind);
    if (ok) {
        m_loaded.insert(kind);
    } else {
        m_failed.insert(kind);
        qCWarning(lcSearch).noquote()
            << "the search could not load its" << SearchController::groupName(kind).toLower()
            << "list; it asks again when the field is next entered";
    }
    // The signal waits for the last kind: with quizzes and notes both out, the first to finish
    // sends nothing.
    if (!isLoading()) {
        emit loadingChanged();
    }
}

void SearchLoader::clear() {
    // Raised before the aborts, so that a callback run from within abort already sees the new
    // number and returns.
    ++m_generation;
    for (const QPointer<DioReply>& reply : std::as_const(m_replies)) {
        if (reply) {
            reply->abort();
        }
    }
    m_replies.clear();
    m_loaded.clear();
    m_failed.clear();
    // Read before m_loading is emptied, as isLoading depends on it.
    const bool wasLoading = isLoading();
    m_loading.clear();
    m_lectures.clear();
    m_lectureByKey.clear();
    m_categoriesWaiting = 0;
    if (wasLoading) {
        emit loadingChanged();
    }
}

QList<Entry> SearchLoader::entriesOf(const QList<Quiz>& quizzes) {
    QList<Entry> entries;
    for (const Quiz& q : quizzes) {
        entries.append({Kind::Quiz, QString::number(q.id), q.quizTitle, q.quizDescription});
    }
    return entries;
}

QList<Entry> SearchLoader::entriesOf(const QList<Assignment>& assignments) {
    QList<Entry> entries;
    for (const Assignment& a : assignments) {
        entries.append(
            {Kind::Assignment, QString::number(a.id), a.assignmentTitle, a.assignmentDescription});
    }
    return entries;
}

// A text "files:docs/plan.pdf" gets the title "Attachment: plan.pdf", so the word "attachment"
// matches it too. Sender and time form the description, which makes a message findable by its
// sender's name.
QList<Entry> SearchLoader::entriesOf(const QList<chat::FormattedMessage>& messages) {
    QList<Entry> entries;
    for (const chat::FormattedMessage& m : messages) {
        // An attachment is found by its file's name.
        const QString title = m.text.startsWith(kAttachmentPrefix)
                                  ? QStringLiteral("Attachment: ") +
                                        QUrl(m.text.mid(kAttachmentPrefix.size())).fileName()
                                  : m.text;
        entries.append(
            {Kind::Message, m.key(), title, m.senderName + QStringLiteral(" · ") + m.timestamp});
    }
    return entries;
}

} // namespace qemi
