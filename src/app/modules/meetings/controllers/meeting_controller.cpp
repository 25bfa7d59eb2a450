/*
 * Drives an online class from the join button to the closing of the meeting screen. joinMeeting
 * fetches the profile, stores it in the session and keeps its link before it navigates. setUpView
 * or setUpPage then copies the student's data and starts a timer, which the join controls, a
 * failed load, the closing of the view or the end of the session stops early. The offer of the
 * system browser is a single flag, raised by the timeout or by a failed load. Replies are tied to
 * the session's generation, so one from an earlier session is ignored.
 */
#include "app/modules/meetings/controllers/meeting_controller.h"

#include "app/common/rest/api/profile_api.h"
#include "app/common/rest/dio_reply.h"
#include "app/common/session/session.h"
#include "app/common/util/app_settings.h"
#include "app/common/util/utils.h"
#include "app/core/navigator.h"
#include "app/core/route_names.h"
#include "app/core/timing.h"
#include "app/data/json_reader.h"
#include "app/data/read_record.h"
#include "app/modules/meetings/controllers/meeting_link.h"
#include "app/modules/meetings/controllers/meeting_page_scripts.h"
#include "app/modules/meetings/controllers/meetings_logging.h"
#include "app/modules/widgets/toast_model.h"

namespace qemi {

namespace {

const QString kNoMeeting =
    QStringLiteral("No meetings are available at the moment. Please check back later.");
const QString kFailed = QStringLiteral("Something went wrong, Please try again later.");
// A navigation replaced by another before it finished (the join controls open the web client).
constexpr int kAborted = -3;

} // namespace

MeetingController::MeetingController(QObject* parent) : Controller(parent) {
    connect(&Session::instance(), &Session::ended, this, &MeetingController::endSession);
}

MeetingController::~MeetingController() {
    // m_reply is a QPointer, so it reads as null once the reply object has been deleted.
    if (m_reply) {
        m_reply->abort();
    }
}

void MeetingController::joinMeeting() {
    if (m_isJoiningMeeting) {
        return; // the button shows the indicator until this one ends
    }
    setJoining(true);
    // Taken with the request, so the callback can tell whether the session that asked is still the
    // current one.
    const quint64 generation = Session::instance().generation();
    m_reply = api::getProfile();
    m_reply->then(this, [this, generation](const ApiResult& result) {
        m_reply = nullptr;
        // Returns without touching the joining flag, which endSession resets when a session ends.
        if (!Session::instance().isCurrent(generation)) {
            return;
        }
        Read<UserProfile> answer = readRecord<UserProfile>(result);
        // A profile that was read but has no data block becomes a failure here, so profile->data
        // can be dereferenced further down.
        if (answer && !answer->data) {
            answer = Read<UserProfile>::failure(QStringLiteral("the profile has no data block"));
        }
        if (!answer) {
            qCWarning(lcMeetings) << "the profile for the meeting was not loaded:"
                                  << answer.error();
            setJoining(false);
            showNotification(ToastModel::Error, kFailed);
            emit joinFinished(false);
            return;
        }
        auto profile = std::make_shared<const UserProfile>(std::move(*answer));
        Session::instance().setProfile(profile);
        const QString link = profile->data->data.zoomLink;
        // Cleared before the link is judged, so the button is free again whether or not the
        // meeting opens.
        setJoining(false);
        if (!MeetingLink::isUsable(link)) {
            qCInfo(lcMeetings) << "the profile holds no usable meeting link";
            showNotification(ToastModel::Info, kNoMeeting);
            emit joinFinished(false);
            return;
        }
        // Stored and announced before toNamed, because the meeting screen loads meetingAddress,
        // which is built from this link.
        m_meetingLink = link;
        emit meetingChanged();
        Navigator::instance().toNamed(QString::fromLatin1(Routes::meetingView));
        emit joinFinished(true);
    });
}

bool MeetingController::setUpView(QObject* webView) {
    // Has to come first: participantName below is built from the name and roll number copied here.
    copyStudent();
    const QList<MeetingPageScripts::Script> scripts = MeetingPageScripts::forLink(
        isGoogleMeet(), participantName(), QUrl(meetingAddress()).host());
    if (!MeetingPageScripts::install(webView, scripts)) {
        qCWarning(lcMeetings) << "the meeting's page scripts could not be registered";
        return false;
    }
    waitForJoinControls();
    return true;
}

void MeetingController::setUpPage() {
    copyStudent();
    waitForJoinControls();
}

void MeetingController::copyStudent() {
    // Without a profile in the session, the name and roll number copied earlier stay.
    if (const ProfileData* profile = Session::instance().profileData()) {
        m_studentName = profile->data.name;
        m_studentRollNo = profile->data.rollNo;
    }
    emit meetingChanged();
    setCannotJoinHere(false);
}

void MeetingController::waitForJoinControls() {
    // A second set-up starts the wait afresh instead of adding to an earlier one.
    discardTimer(m_joinTimer);
    m_joinTimer = Timing::current().createTimer();
    connect(m_joinTimer.get(), &AppTimer::timeout, this, [this] {
        qCInfo(lcMeetings) << "the meeting page showed no join controls in time";
        discardTimer(m_joinTimer);
        setCannotJoinHere(true);
    });
    m_joinTimer->start(kJoinTimeoutMs, false);
}

void MeetingController::pageConsoleMessage(const QString& message) {
    // Only a message equal to the marker counts; the page's other console output has no effect.
    if (message == QLatin1String(MeetingPageScripts::kJoinControlsShown)) {
        discardTimer(m_joinTimer);
        setCannotJoinHere(false);
    }
}

void MeetingController::pageLoadFailed(int errorCode, const QString& errorText) {
    // An aborted load leaves the timer running, so the page that replaces it still has to show its
    // controls in time.
    if (errorCode == kAborted) {
        return;
    }
    qCInfo(lcMeetings) << "the meeting page did not load:" << errorCode << errorText;
    // The failure settles the matter before the 60000 ms are over; a marker that arrives later
    // still clears the flag.
    discardTimer(m_joinTimer);
    setCannotJoinHere(true);
}

void MeetingController::pageAction(const QString& name) {
    if (name == QLatin1String("leave")) {
        leaveMeeting();
    } else if (name == QLatin1String("openInBrowser")) {
        openInBrowser();
    } else if (name == QLatin1String("dismissOffer")) {
        dismissOpenInBrowser();
    }
}

void MeetingController::openInBrowser() {
    // Without a link meetingAddress is empty, and there would be nothing to open.
    if (!m_meetingLink.isEmpty()) {
        Utils::openDeviceBrowser(QUrl(meetingAddress()));
    }
}

void MeetingController::dismissOpenInBrowser() {
    setCannotJoinHere(false);
}

void MeetingController::leaveMeeting() {
    Navigator::instance().back();
}

void MeetingController::viewClosed() {
    discardTimer(m_joinTimer);
    setCannotJoinHere(false);
}

QString MeetingController::meetingAddress() const {
    if (m_meetingLink.isEmpty()) {
        return {};
    }
    return MeetingLink::withDisplayName(m_meetingLink,
                                        AppSettings::instance().meetingDisplayName());
}

QString MeetingController::participantName() const {
    return MeetingPageScripts::participantName(m_studentName, m_studentRollNo);
}

bool MeetingController::isGoogleMeet() const {
    return MeetingLink::isGoogleMeet(m_meetingLink, AppSettings::instance().meetHost());
}

void MeetingController::setJoining(bool joining) {
    if (m_isJoiningMeeting != joining) {
        m_isJoiningMeeting = joining;
        emit isJoiningMeetingChanged();
    }
}

void MeetingController::setCannotJoinHere(bool cannot) {
    if (m_cannotJoinHere != cannot) {
        m_cannotJoinHere = cannot;
        emit cannotJoinHereChanged();
    }
}

// Returns the controller to its starting state, so neither the link nor the student's data carries
// over into the next session.
void MeetingController::endSession() {
    if (m_reply) {
        m_reply->abort();
        m_reply = nullptr;
    }
    discardTimer(m_joinTimer);
    setJoining(false);
    setCannotJoinHere(false);
    m_meetingLink.clear();
    m_studentName.clear();
    m_studentRollNo.clear();
    emit meetingChanged();
}

} // namespace qemi
