/*
 * Keeps the student's assignments up to date by polling, splits them into open and closed lists,
 * and uploads the file chosen for a card. Answers, file choices and upload progress end in
 * refreshLists(), which rebuilds the three models from m_assignments and m_handIns. Each answer is
 * matched against m_generation, which abortRequests() raises, so nothing from an ended session
 * changes the state. The session's end resets everything to the state before the first load.
 */
#include "app/modules/assignments/controllers/assignment_controller.h"

#include "app/common/events/event_bus.h"
#include "app/common/events/reveal_requests.h"
#include "app/common/news/news_feed.h"
#include "app/common/rest/api/assignment_api.h"
#include "app/common/rest/dio_reply.h"
#include "app/common/session/session.h"
#include "app/core/timing.h"
#include "app/data/read_record.h"
#include "app/modules/assignments/controllers/assignments_logging.h"
#include "app/modules/widgets/toast_model.h"
#include "app/platform/file_picker.h"

#include <QDateTime>

namespace qemi {

namespace {

const QString kSubmitted = QStringLiteral("Your assignment has been submitted.");
const QString kNotSubmitted =
    QStringLiteral("We could not submit your assignment, please try again.");

// Reads the same Timing source that creates the poll timer, not the system clock directly.
QDateTime now() {
    return QDateTime::fromMSecsSinceEpoch(Timing::current().nowMs());
}

} // namespace

AssignmentController::AssignmentController(QObject* parent)
    : Controller(parent), m_assigned(AssignmentListModel::Kind::Assigned, this),
      m_submitted(AssignmentListModel::Kind::Submitted, this),
      m_all(AssignmentListModel::Kind::All, this) {
    // The request only raises a signal here; takeReveal() later finds the rows and takes the
    // request.
    RevealRequests::instance().onAsked(this, RevealRequests::Target::Assignment,
                                       [this] { emit revealWanted(); });
}

AssignmentController::~AssignmentController() {
    // A controller released with its route leaves no request behind.
    abortRequests();
}

void AssignmentController::onInit() {
    fetchAssignment();
    startFetchingAssignmentTimer();
    mainAppEventBus().listen(this, [this](AppEvent::Kind kind) {
        if (kind == AppEvent::StopFetchingAssignment) {
            stopFetchingAssignmentTimer();
        } else if (kind == AppEvent::StartFetchingAssignment) {
            startFetchingAssignmentTimer();
        }
    });
    // Logout and the return to sign-in end the session: nothing of it may keep running.
    connect(&Session::instance(), &Session::ended, this, &AssignmentController::endSession);
}

// The old timer is discarded first, so a repeated start leaves one timer and begins a new
// interval. Ticks do nothing while m_isFirstLoad is set, so the timer alone never makes the first
// fetch.
void AssignmentController::startFetchingAssignmentTimer() {
    discardTimer(m_fetchTimer);
    m_fetchTimer = Timing::current().createTimer();
    connect(m_fetchTimer.get(), &AppTimer::timeout, this, [this]() {
        if (!m_isFirstLoad) {
            fetchAssignment();
        }
    });
    m_fetchTimer->start(kPollIntervalMs, true);
    NewsFeed::instance().setPolling(NewsFeed::Section::Assignments, true);
}

void AssignmentController::stopFetchingAssignmentTimer() {
    discardTimer(m_fetchTimer);
    NewsFeed::instance().setPolling(NewsFeed::Section::Assignments, false);
}

// Only the first fetch shows the loading state; later polls refresh the lists quietly. A fetch is
// skipped while the list request does not allow another one.
void AssignmentController::fetchAssignment() {
    if (!m_listRequest.mayAsk()) {
        // An older answer must not arrive after a newer one: this tick is skipped.
        qCDebug(lcAssignments) << "the assignment list is still on its way; this fetch is skipped";
        return;
    }
    if (m_isFirstLoad) {
        setLoadState(LoadState::Loading);
    }
    // Cleared when the request goes out, not when it is answered, so a failed first load is still
    // followed by polls.
    m_isFirstLoad = false;
    const quint64 generation = m_generation;
    DioReply* reply = api::getAssignments();
    m_listRequest.started(reply);
    reply->then(this, [this, generation, reply](const ApiResult& result) {
        // Both tests are needed: the generation drops answers from before an abort, and finish()
        // has to accept this very reply as the awaited one.
        if (generation == m_generation && m_listRequest.finish(reply)) {
            onFetched(result);
        }
    });
}

void AssignmentController::onFetched(const ApiResult& result) {
    const Read<AssignmentApiResponse> answer = readRecord<AssignmentApiResponse>(result);
    if (!answer) {
        // Silent: the page shows its empty state and the next poll tries again.
        qCDebug(lcAssignments) << "the assignments were not loaded:" << answer.error();
        setLoadState(LoadState::Failed);
        emit fetched(false);
        return;
    }
    // A failed read returns before this point and leaves the earlier assignments in place.
    m_assignments = answer->data;
    NewsFeed::instance().publishAssignments(m_assignments);
    refreshLists();
    setLoadState(LoadState::Idle);
    emit updated();
    emit fetched(true);
    // Comes after the state is Idle, because takeReveal() gives nothing in any other state.
    emit revealWanted();
}

// Gives the row of the requested assignment in the full list ("all") and among those on its side
// ("list"), and switches to that side. With ids 7 (closed), 8 (open) and 9 (closed), key "9" gives
// all 2 and list 1. The map stays empty before a loaded list or when no id matches.
QVariantMap AssignmentController::takeReveal() {
    if (m_isFirstLoad || m_loadState != LoadState::Idle) {
        return {};
    }
    const QDateTime at = now();
    QVariantMap shown;
    RevealRequests::instance().take(RevealRequests::Target::Assignment, [&](const QString& key) {
        int inList[2] = {0, 0}; // rows of the assigned and the submitted lists passed
        for (qsizetype i = 0; i < m_assignments.size(); ++i) {
            const Assignment& a = m_assignments.at(i);
            const bool closed = a.isClosed(at);
            if (QString::number(a.id) == key) {
                setAssigned(!closed);
                shown = {{QStringLiteral("all"), static_cast<int>(i)},
                         {QStringLiteral("list"), inList[closed ? 1 : 0]}};
                return static_cast<int>(i);
            }
            ++inList[closed ? 1 : 0];
        }
        return -1;
    });
    return shown;
}

// One reading of the clock serves the split and all three models, so they agree on an assignment
// that closes at this moment. Each list keeps the order in which the portal sent the assignments.
void AssignmentController::refreshLists() {
    const QDateTime at = now();
    QList<Assignment> assigned;
    QList<Assignment> submitted;
    for (const Assignment& a : std::as_const(m_assignments)) {
        (a.isClosed(at) ? submitted : assigned).append(a);
    }
    m_assigned.setAssignments(assigned, at, m_handIns);
    m_submitted.setAssignments(submitted, at, m_handIns);
    m_all.setAssignments(m_assignments, at, m_handIns);
}

void AssignmentController::setAssigned(bool assigned) {
    if (m_isAssigned != assigned) {
        m_isAssigned = assigned;
        emit isAssignedChanged();
    }
}

void AssignmentController::selectFile(qint64 assignmentId) {
    FilePicker::instance().pick(FilePicker::Purpose::HandIn,
                                QStringLiteral("Choose the file to hand in"), this,
                                [this, assignmentId](const std::optional<QString>& path) {
                                    if (!path) {
                                        return; // cancelled: an earlier choice stays
                                    }
                                    // Read when the choice arrives, not when the dialog opens, so
                                    // changes made to the card meanwhile are kept.
                                    CardHandIn handIn = m_handIns.value(assignmentId);
                                    handIn.file = *path;
                                    setHandIn(assignmentId, handIn);
                                });
}

// Sends nothing without a loaded profile or when the id is not in the current list, since the form
// needs the user's id from one and the batch from the other.
void AssignmentController::submit(qint64 assignmentId) {
    const ProfileData* profile = Session::instance().profileData();
    if (!profile) {
        qCInfo(lcAssignments) << "no profile is loaded; nothing is sent";
        return;
    }
    const auto it =
        std::find_if(m_assignments.cbegin(), m_assignments.cend(),
                     [assignmentId](const Assignment& a) { return a.id == assignmentId; });
    if (it == m_assignments.cend()) {
        return;
    }
    uploadAssignment({{QStringLiteral("remarks"), QString()},
                      {QStringLiteral("batch_id"), it->batchId},
                      {QStringLiteral("user_id"), QString::number(profile->data.id)},
                      {QStringLiteral("assignment_id"), QString::number(assignmentId)}},
                     assignmentId);
}

// Allows one upload per assignment, while different assignments may upload at the same time. The
// card is marked as uploading before the request is made, so a second call for it is refused from
// then on.
void AssignmentController::uploadAssignment(const FormFields& fields, qint64 assignmentId) {
    CardHandIn handIn = m_handIns.value(assignmentId);
    if (handIn.uploading) {
        qCInfo(lcAssignments) << "this assignment's upload is still on its way; nothing is sent";
        return;
    }
    if (handIn.file.isEmpty()) {
        qCInfo(lcAssignments) << "no file is chosen for this assignment; nothing is sent";
        return;
    }
    handIn.uploading = true;
    handIn.sent = 0;
    // A total of -1 means that the size is not known yet.
    handIn.total = -1;
    setHandIn(assignmentId, handIn);
    m_uploadingAssignmentId = assignmentId;
    emit uploadsChanged();

    const quint64 generation = m_generation;
    DioReply* reply = api::submitAssignment(handIn.file, fields);
    m_uploads.insert(assignmentId, reply);
    connect(reply, &DioReply::uploadProgress, this,
            [this, assignmentId](qint64 sent, qint64 total) {
                CardHandIn progress = m_handIns.value(assignmentId);
                // The card shows whole percents: a step that changes none rebuilds no row.
                const auto percent = [](qint64 s, qint64 t) { return t > 0 ? s * 100 / t : -1; };
                // With a total of 1000, going from 50 to 59 bytes sent stays at 5 percent and is
                // skipped, while 60 gives 6 and updates the card. An unknown total counts as -1,
                // so the first report with a real total always passes. The uploading test ignores
                // reports for a card that is no longer uploading.
                if (progress.uploading &&
                    percent(sent, total) != percent(progress.sent, progress.total)) {
                    progress.sent = sent;
                    progress.total = total;
                    setHandIn(assignmentId, progress);
                }
            });
    reply->then(this, [this, assignmentId, generation](const ApiResult& result) {
        // After an abort the cards are no longer this upload's to change, so a late answer neither
        // touches them nor shows a message.
        if (generation != m_generation) {
            return;
        }
        m_uploads.remove(assignmentId);
        CardHandIn done = m_handIns.value(assignmentId);
        done.uploading = false;
        done.sent = 0;
        done.total = -1;
        const bool ok = result.ok();
        // After a failure the file stays chosen, so the student can submit again without picking
        // it anew.
        if (ok) {
            done.file.clear(); // handed in: the next hand-in of this card starts afresh
        }
        setHandIn(assignmentId, done);
        // The id names the upload started last. If 3 is started and then 5, the end of 3 leaves
        // the id at 5.
        if (m_uploadingAssignmentId == assignmentId) {
            m_uploadingAssignmentId = noUploadSentinel;
            emit uploadsChanged();
        }
        if (ok) {
            showNotification(ToastModel::Success, kSubmitted);
        } else {
            qCDebug(lcAssignments) << "the assignment was not handed in:" << result.errorText;
            showNotification(ToastModel::Error, kNotSubmitted);
        }
        emit uploaded(assignmentId, ok);
    });
}

// A card back at its default values is removed, so the map holds only cards with a file or an
// upload. Readers see no difference, because value() returns the same defaults for a missing id.
void AssignmentController::setHandIn(qint64 assignmentId, const CardHandIn& handIn) {
    if (handIn == CardHandIn{}) {
        m_handIns.remove(assignmentId);
    } else {
        m_handIns.insert(assignmentId, handIn);
    }
    refreshLists();
}

void AssignmentController::setLoadState(LoadState::Value state) {
    if (m_loadState != state) {
        m_loadState = state;
        emit loadStateChanged();
    }
}

// Requests are aborted first, so that no answer can refill what is cleared next. Setting
// m_isFirstLoad again makes the next fetch show the loading state and keeps takeReveal() empty
// until then.
void AssignmentController::endSession() {
    abortRequests();
    m_assignments.clear();
    m_handIns.clear();
    refreshLists();
    m_uploadingAssignmentId = noUploadSentinel;
    m_isFirstLoad = true;
    setLoadState(LoadState::Idle);
    emit uploadsChanged();
}

void AssignmentController::abortRequests() {
    // Raised before any reply is aborted, so an answer that the abort itself brings about already
    // counts as outdated.
    ++m_generation;
    stopFetchingAssignmentTimer();
    // The loop runs over a copy, and the map is emptied first, so a handler that runs during
    // abort() cannot disturb the iteration. A QPointer turns null when its reply has been deleted,
    // hence the test in the loop.
    QList<QPointer<DioReply>> replies = m_uploads.values();
    m_uploads.clear();
    m_listRequest.abandon();
    for (const QPointer<DioReply>& reply : replies) {
        if (reply) {
            reply->abort();
        }
    }
}

} // namespace qemi
