/*
 * Fetches the quiz list again and again while polling is on, and ties the page to the session, the
 * outbox and the journal. onReady starts the first fetch and the poll, then lets a kept attempt
 * resume. A reply is stored in m_quizResponse, and showStatuses turns that into the cards, also
 * when only the outbox or the clock has changed. abortRequests and the reply callback share a
 * generation number, which keeps an answer from an ended session out.
 */
#include "app/modules/quiz/controllers/quiz_controller.h"

#include "app/common/events/event_bus.h"
#include "app/common/events/reveal_requests.h"
#include "app/common/news/news_feed.h"
#include "app/common/rest/api/quiz_api.h"
#include "app/common/rest/dio_reply.h"
#include "app/common/session/session.h"
#include "app/core/registry.h"
#include "app/core/timing.h"
#include "app/data/read_record.h"
#include "app/modules/quiz/controllers/quiz_logging.h"

#include <QDateTime>

namespace qemi {

QuizController::QuizController(QObject* parent)
    : Controller(parent), m_quizList(this), m_questions(this) {
    // Submissions that failed are sent again by the outbox, which lives as long as the program.
    m_outbox = Registry::instance().findIfRegistered<QuizOutbox>();
    // The outbox and the journal may not be registered, so the pointers are tested before they are
    // used.
    if (m_outbox) {
        connect(m_outbox, &QuizOutbox::waitingChanged, this, &QuizController::showStatuses);
        connect(m_outbox, &QuizOutbox::accepted, this, &QuizController::onResentAccepted);
    }
    // The open attempt is kept on disk; one kept from an earlier run may go on here.
    m_journal = Registry::instance().findIfRegistered<QuizJournal>();
    if (m_journal) {
        connect(m_journal, &QuizJournal::resumableChanged, this, &QuizController::resumeAttempt);
    }
    RevealRequests::instance().onAsked(this, RevealRequests::Target::Quiz,
                                       [this] { emit revealWanted(); });
}

// Without a list the request is not taken: it keeps waiting, and the revealWanted() sent once the
// list arrives has the row asked for again.
int QuizController::takeRevealRow() {
    if (!m_quizResponse) {
        return -1;
    }
    return RevealRequests::instance().take(RevealRequests::Target::Quiz,
                                           [this](const QString& key) {
                                               const QList<Quiz>& quizzes = m_quizResponse->data;
                                               for (qsizetype i = 0; i < quizzes.size(); ++i) {
                                                   // The key is text, so the id is compared as text:
                                                   // with ids 12, 15 and 20, the key "15" gives row 1.
                                                   if (QString::number(quizzes.at(i).id) == key) {
                                                       return static_cast<int>(i);
                                                   }
                                               }
                                               return -1;
                                           });
}

QuizController::~QuizController() {
    // A controller released with its route leaves no request behind whose answer could still
    // act on the session.
    abortRequests();
    stopFetchingQuizTimer();
    discardTimer(m_countdownTimer);
    // The outbox outlives this page, and after this point nobody here could lift the hold of a
    // submission still running.
    if (m_outbox && m_isSubmitting) {
        m_outbox->setHeld(false);
    }
}

void QuizController::abortRequests() {
    // The numbers go up before any abort, so a callback set off by abort() already sees that its
    // answer is out of date.
    ++m_sessionGeneration;
    ++m_detailGeneration;
    for (QPointer<DioReply>* reply : {&m_listReply, &m_detailReply, &m_submitReply}) {
        // The member is cleared before abort(), so code that runs during the abort finds no
        // request there, and a later fetch is not skipped.
        if (DioReply* r = reply->data()) {
            *reply = nullptr;
            r->abort();
        }
    }
}

void QuizController::onReady() {
    fetchUserQuiz();
    startFetchingQuizTimer();
    mainAppEventBus().listen(this, [this](AppEvent::Kind kind) {
        if (kind == AppEvent::StopFetchingQuiz) {
            stopFetchingQuizTimer();
        } else if (kind == AppEvent::StartFetchingQuiz) {
            startFetchingQuizTimer();
        }
    });
    // Logout and the return to sign-in end the session: nothing of it may keep running.
    connect(&Session::instance(), &Session::ended, this, &QuizController::endSession);
    // The journal may have offered its attempt before this controller was connected, so it is also
    // asked once here.
    resumeAttempt();
}

void QuizController::fetchUserQuiz() {
    if (m_listReply) {
        qCDebug(lcQuiz) << "the quiz list is still on its way; this fetch is skipped";
        return;
    }
    // The state is chosen before the flag is cleared. The flag falls when the first fetch starts,
    // not when it succeeds, so a fetch after a failed first one shows Refreshing.
    setLoadState(m_isFirstLoad ? LoadState::Loading : LoadState::Refreshing);
    if (m_isFirstLoad) {
        m_isFirstLoad = false;
        emit isFirstLoadChanged();
    }
    const quint64 session = m_sessionGeneration;
    m_listReply = api::getQuizzes();
    m_listReply->then(this, [this, session](const ApiResult& result) {
        m_listReply = nullptr;
        // A request sent under generation 0 that answers after endSession raised it to 1 ends
        // here, without touching the list or the load state.
        if (session != m_sessionGeneration) {
            return;
        }
        Read<QuizResponse> response = readRecord<QuizResponse>(result);
        if (response) {
            m_quizResponse = std::move(*response);
            NewsFeed::instance().publishQuizzes(m_quizResponse->data);
            showStatuses();
            setLoadState(LoadState::Idle);
            // A reveal request that came before the list can be answered now.
            emit revealWanted();
        } else {
            qCDebug(lcQuiz) << "quiz list not loaded:" << response.error();
            // A list loaded earlier stays in m_quizResponse, so a failed refresh does not empty
            // it.
            setLoadState(LoadState::Failed);
        }
        emit updated();
    });
}

void QuizController::startFetchingQuizTimer() {
    // Never two polls: a running one is replaced.
    discardTimer(m_fetchTimer);
    // The statuses depend on the clock: the list shows them as of now until the next fetch.
    showStatuses();
    m_fetchTimer = Timing::current().createTimer();
    connect(m_fetchTimer.get(), &AppTimer::timeout, this, &QuizController::onPollTick);
    m_fetchTimer->start(kPollIntervalMs, true);
    NewsFeed::instance().setPolling(NewsFeed::Section::Quizzes, true);
}

void QuizController::showStatuses() {
    if (m_quizResponse) {
        m_quizList.setQuizzes(m_quizResponse->data,
                              QDateTime::fromMSecsSinceEpoch(Timing::current().nowMs()),
                              m_outbox ? m_outbox->waitingQuizzes() : QSet<qint64>());
    }
}

// A fetch already on its way is not aborted; its answer still updates the list.
void QuizController::stopFetchingQuizTimer() {
    discardTimer(m_fetchTimer);
    NewsFeed::instance().setPolling(NewsFeed::Section::Quizzes, false);
}

void QuizController::onPollTick() {
    // The poll does not make the first fetch; it joins in once that one has started.
    if (!m_isFirstLoad) {
        fetchUserQuiz();
    }
}

void QuizController::setLoadState(LoadState::Value state) {
    if (m_loadState != state) {
        m_loadState = state;
        emit loadStateChanged();
    }
}

void QuizController::endSession() {
    // The requests go first, so no late reply can fill in the attempt that is cleared below.
    abortRequests();
    stopFetchingQuizTimer();
    m_hasAutoSubmitted = false;
    m_autoSubmitPending = false;
    clearQuizDetail();
    setSubmitting(false);
    setDetailLoadState(LoadState::Idle);
}

} // namespace qemi
