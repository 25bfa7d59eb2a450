#pragma once

#include "app/common/rest/api_result.h"
#include "app/common/rest/poll_request.h"
#include "app/common/rest/request_body.h"
#include "app/core/controller.h"
#include "app/core/load_state.h"
#include "app/data/models/assignment_model.h"
#include "app/modules/assignments/controllers/assignment_list_model.h"

#include <QHash>
#include <QPointer>
#include <QVariantMap>
#include <memory>
#include <qqmlintegration.h>

namespace qemi {

class AppTimer;
class DioReply;

// The student's assignments: fetched from the portal, sorted into the open ("assigned") and the
// handed-in or closed ("submitted") lists, polled every 5 seconds while the Assignment section
// is the open one, and handed in card by card.
//
// Each card keeps its own hand-in: the file chosen for it, and its upload with its progress, so
// a file chosen on one card is never handed in for another, and two uploads each show their
// own indicator. A poll never starts while the previous fetch still waits, and a second Submit
// on a card whose upload runs sends nothing.
class AssignmentController : public qemi::Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("found through the registry")
    // The narrow layout shows the open list (true) or the handed-in one (false).
    Q_PROPERTY(bool isAssigned READ isAssigned NOTIFY isAssignedChanged)
    // Loading on the first fetch only; Failed after a failed fetch; never Refreshing.
    Q_PROPERTY(qemi::LoadState::Value loadState READ loadState NOTIFY loadStateChanged)
    Q_PROPERTY(bool isFirstLoad READ isFirstLoad NOTIFY loadStateChanged)
    // The assignment of the latest upload started and still on its way, else noUploadSentinel
    // (cards read their own isUploading).
    Q_PROPERTY(qint64 uploadingAssignmentId READ uploadingAssignmentId NOTIFY uploadsChanged)
    Q_PROPERTY(qemi::AssignmentListModel* assignedAssignments READ assignedAssignments CONSTANT)
    Q_PROPERTY(qemi::AssignmentListModel* submittedAssignments READ submittedAssignments CONSTANT)
    Q_PROPERTY(qemi::AssignmentListModel* allAssignments READ allAssignments CONSTANT)

public:
    static constexpr qint64 noUploadSentinel = 9999989778951595LL;
    static constexpr int kPollIntervalMs = 5000;

    explicit AssignmentController(QObject* parent = nullptr);
    ~AssignmentController() override;

    // The first fetch, the poll, and the sidebar's start and stop events.
    void onInit() override;

    // One fetch of the list (skipped while the previous one still waits); fetched(ok) tells
    // whether the lists were replaced.
    Q_INVOKABLE void fetchAssignment();
    // Starts the 5-second poll; a poll already running is stopped first (never two).
    void startFetchingAssignmentTimer();
    void stopFetchingAssignmentTimer();
    bool isPolling() const { return m_fetchTimer != nullptr; }

    Q_INVOKABLE void setAssigned(bool assigned);
    // The assignment the search asked to show, once the list is loaded: {"all": its row in
    // allAssignments, "list": its row in the narrow list that holds it}, that list chosen (an
    // empty map when there is no request or no such assignment); the request ends with the
    // answer. The page calls it when built and at each revealWanted().
    Q_INVOKABLE QVariantMap takeReveal();

    // The card's "Upload File": the platform's file dialog; a cancel keeps an earlier choice.
    Q_INVOKABLE void selectFile(qint64 assignmentId);
    // The card's "Submit": hands in the card's chosen file with the student's id. Nothing is sent
    // without a loaded profile, without a file for the card, or while its upload runs.
    Q_INVOKABLE void submit(qint64 assignmentId);
    // Sends the fields with the card's chosen file; uploaded(id, ok) tells the outcome.
    void uploadAssignment(const FormFields& fields, qint64 assignmentId);

    bool isAssigned() const { return m_isAssigned; }
    LoadState::Value loadState() const { return m_loadState; }
    bool isFirstLoad() const { return m_isFirstLoad; }
    qint64 uploadingAssignmentId() const { return m_uploadingAssignmentId; }
    AssignmentListModel* assignedAssignments() { return &m_assigned; }
    AssignmentListModel* submittedAssignments() { return &m_submitted; }
    AssignmentListModel* allAssignments() { return &m_all; }
    const QList<Assignment>& assignments() const { return m_assignments; }
    // The file chosen for a card (empty: none).
    QString selectedFile(qint64 assignmentId) const { return m_handIns.value(assignmentId).file; }
    bool isUploading(qint64 assignmentId) const { return m_handIns.value(assignmentId).uploading; }

signals:
    void isAssignedChanged();
    void loadStateChanged();
    void uploadsChanged();
    void fetched(bool ok);
    void uploaded(qint64 assignmentId, bool ok);
    // An assignment to show was asked for, or the list arrived while one waits.
    void revealWanted();

private:
    void onFetched(const ApiResult& result);
    void setLoadState(LoadState::Value state);
    // The three lists from the assignments and the cards' hand-ins, as of now.
    void refreshLists();
    void setHandIn(qint64 assignmentId, const CardHandIn& handIn);
    void endSession();
    // Stops the poll and ends the requests on their way; their answers are dropped.
    void abortRequests();

    QList<Assignment> m_assignments;
    AssignmentListModel m_assigned;
    AssignmentListModel m_submitted;
    AssignmentListModel m_all;
    QHash<qint64, CardHandIn> m_handIns;
    QHash<qint64, QPointer<DioReply>> m_uploads;
    bool m_isAssigned = true;
    LoadState::Value m_loadState = LoadState::Idle;
    bool m_isFirstLoad = true;
    qint64 m_uploadingAssignmentId = noUploadSentinel;
    std::unique_ptr<AppTimer> m_fetchTimer;
    PollRequest m_listRequest{kPollIntervalMs};
    // Answers that were on their way when the session ended are dropped.
    quint64 m_generation = 0;
};

} // namespace qemi
