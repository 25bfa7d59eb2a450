// The home controller's video playback: the welcome and course players, the lecture picked from
// the catalogue, the 1-second position sampling and the 60-second progress reports, full screen
// and the lecture's info tabs.
#include "home_controller.h"

#include "../../../common/rest/api/video_api.h"
#include "../../videos/player/media_headers.h"
#include "../../videos/player/player_logging.h"
#include "static/sidebar_menu.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

namespace qemi {
namespace {

// Drives two players, one for the welcome video and one for the chosen lecture, and records which
// parts of the lecture were watched. createPlayers has to run before startPlayback, which connects
// the players' signals and starts the sampling timer. Each sample updates the list of watched
// segments and makes sure a report timer exists; the report sends the list and empties it. The
// current lecture map is shared by playback, reports and info tabs, and stopPlayback clears it at
// the end.
const QString kVideoId = QStringLiteral("videoId");
const QString kBatchId = QStringLiteral("batchId");
const QString kCategoryId = QStringLiteral("categoryId");
const QString kDescription = QStringLiteral("description");
const QString kVideoPath = QStringLiteral("videoPath");
const QString kNotes = QStringLiteral("notes");

constexpr int kSampleIntervalMs = 1000;
constexpr int kReportIntervalMs = 60 * 1000;

// No lecture gives no id at all, while a lecture that lacks the key gives 0, so the two cases stay
// distinct for the report.
std::optional<qint64> idOf(const QVariantMap& video, const QString& key) {
    if (video.isEmpty()) {
        return std::nullopt;
    }
    return video.value(key).toLongLong();
}

} // namespace

// Both players are children of the controller, which deletes them with itself.
void HomeController::createPlayers() {
    m_welcomePlayer =
        new VideoPlayer({QStringLiteral("Welcome To QEMI"), QStringLiteral("error")}, this);
    m_coursePlayer =
        new VideoPlayer({QStringLiteral("Welcome To QEMI"), QStringLiteral("info")}, this);
}

void HomeController::startPlayback() {
    m_videoController = m_welcomePlayer->videoController();
    m_courseVideoController = m_coursePlayer->videoController();
    emit videoControllersChanged();

    connect(m_welcomePlayer, &VideoPlayer::playingChanged, this, [this] {
        // The thumbnail is hidden the first time the welcome video plays; later starts find the
        // flag down and send nothing.
        if (m_welcomePlayer->playing() && m_showWelcomeThumbnail) {
            m_showWelcomeThumbnail = false;
            emit updated();
        }
    });
    // Keeps the paused flag in step with the player, whatever caused it to start or stop.
    connect(m_coursePlayer, &VideoPlayer::playingChanged, this,
            [this] { setCourseVideoPaused(!m_coursePlayer->playing()); });
    connect(m_coursePlayer, &VideoPlayer::opened, this,
            [] { qCDebug(lcPlayer) << "Video opened successfully"; });
    connect(m_coursePlayer, &VideoPlayer::openFailed, this, [](const QString& error) {
        qCWarning(lcPlayer).noquote() << QStringLiteral("Error: ") + error;
    });

    playLectureFromEnvironment();

    m_sampleTimer = Timing::current().createTimer();
    connect(m_sampleTimer.get(), &AppTimer::timeout, this, &HomeController::sampleCoursePosition);
    m_sampleTimer->start(kSampleIntervalMs, true);
}

// Development and benchmark option: QEMI_PLAY_LECTURE holds a lecture row as JSON; once the
// profile has loaded, the video screen opens and plays it, and "lecture-playing" is printed on
// standard output when playback has started.
void HomeController::playLectureFromEnvironment() {
    const QByteArray row = qgetenv("QEMI_PLAY_LECTURE");
    if (row.isEmpty()) {
        return;
    }
    const QVariantMap video = QJsonDocument::fromJson(row).object().toVariantMap();
    // The updated signal fires many times, and setCurrentVideo below sends it too. The flag is
    // raised before those calls, so the handler cannot run its work a second time from inside
    // itself.
    auto started = std::make_shared<bool>(false);
    connect(this, &Controller::updated, this, [this, video, started] {
        if (*started || !hasProfile() || m_isProfileLoading) {
            return;
        }
        *started = true;
        updateSidebarMenu(SidebarMenu::videos, m_sidebarMenu.at(SidebarMenu::videos).toMap());
        setCurrentVideo(video);
    });
    // The connection exists only once connect has returned, so the handler reaches it through this
    // shared holder; cutting it after the first start keeps the line from being printed again.
    auto reported = std::make_shared<QMetaObject::Connection>();
    *reported = connect(m_coursePlayer, &VideoPlayer::playingChanged, this, [this, reported] {
        if (m_coursePlayer->playing()) {
            std::fputs("lecture-playing\n", stdout);
            // Output to a pipe may be buffered, and a waiting reader needs the line at once.
            std::fflush(stdout);
            disconnect(*reported);
        }
    });
}

void HomeController::setupVideoPlay() {
    if (!hasProfile()) {
        return;
    }
    const ProfileData& data = *m_userProfile->data;
    // The message and thumbnail are taken over even when the profile has no welcome video; only
    // the opening of the player is skipped.
    m_welcomeMessage = data.welcomeMessage;
    m_welcomeThumbnail = data.thumbnail;
    if (data.welcomeVideo.isEmpty()) {
        return;
    }
    const QUrl url(data.welcomeVideo);
    m_welcomePlayer->open(url, MediaHeaders::welcome(url, m_sessionToken), false);
}

// Choosing the lecture that is already current toggles play and pause instead of opening it again.
// The check for an empty map comes first because an empty map reads as id 0 and would match a row
// whose id is 0 or absent.
void HomeController::setCurrentVideo(const QVariantMap& video) {
    qCDebug(lcPlayer) << "setCurrentVideo";
    if (!m_currentVideo.isEmpty() &&
        m_currentVideo.value(kVideoId).toLongLong() == video.value(kVideoId).toLongLong()) {
        // Worked out before the toggle, because the player's playingChanged handler may change the
        // flag during the call; reading it afterwards could invert the result.
        const bool paused = !m_isCourseVideoPaused;
        m_coursePlayer->playOrPause();
        setCourseVideoPaused(paused);
        return;
    }
    m_currentVideo = video;
    const QUrl url(video.value(kVideoPath).toString());
    m_coursePlayer->open(url, MediaHeaders::lecture(url, m_sessionToken), true);
    emit currentVideoChanged();
    emit updated();
}

// Turns positions into segments. Playing from 0 to 10 and then jumping to 40 closes the first
// segment as {0, 10} and opens {40, 0}, where an end of 0 means still open. A step forward of less
// than 5 stays in the same segment, and a sample at 0 starts the list afresh.
void HomeController::sampleCoursePosition() {
    const int p = static_cast<int>(m_coursePlayer->position());
    if (p == 0) {
        m_watchedSegments = {{0, 0}};
    }
    if (p > 1 && p - m_lastPositionSeconds >= 5) {
        // The list is empty after a report, and then there is no open segment to close.
        if (!m_watchedSegments.isEmpty()) {
            m_watchedSegments.last().second = m_lastPositionSeconds;
        }
        m_watchedSegments.append({p, 0});
    }
    // Stored only after the comparison, which needs the position of the previous sample.
    m_lastPositionSeconds = p;
    updateVideoAnalytics();
}

// Called on every sample but creates a timer only when there is none: on the first sample, and on
// the next one after stopPlayback has dropped it.
void HomeController::updateVideoAnalytics() {
    if (m_reportTimer) {
        return;
    }
    m_reportTimer = Timing::current().createTimer();
    connect(m_reportTimer.get(), &AppTimer::timeout, this, &HomeController::sendProgressReport);
    m_reportTimer->start(kReportIntervalMs, true);
}

void HomeController::sendProgressReport() {
    // Two entries mean that at least one segment has been closed by a jump; with fewer, the list
    // is kept for a later report.
    if (m_watchedSegments.size() < 2) {
        return;
    }
    QList<api::WatchedSegment> watching;
    for (const auto& [start, end] : m_watchedSegments) {
        watching.append({start, end});
    }
    // Neither awaited nor examined.
    api::postCourseProgress(idOf(m_currentVideo, kBatchId), idOf(m_currentVideo, kCategoryId),
                            idOf(m_currentVideo, kVideoId), watching);
    // Emptied without waiting for the answer, so a segment is sent once and is not repeated if the
    // request fails.
    m_watchedSegments.clear();
}

QVariantList HomeController::watchedSegments() const {
    QVariantList list;
    for (const auto& [start, end] : m_watchedSegments) {
        list.append(QVariantMap{{QStringLiteral("start"), start}, {QStringLiteral("end"), end}});
    }
    return list;
}

// Exactly one flag is up for an index within the list: index 1 of two tabs gives false, true. An
// index outside it lowers them all.
void HomeController::updateVideoInfoSelection(int index) {
    m_videoInfoTabIndex = index;
    m_selectedVideoInfoTab = index;
    for (qsizetype k = 0; k < m_videoInfoTabFlags.size(); ++k) {
        m_videoInfoTabFlags[k] = k == index;
    }
    emit selectedVideoInfoTabChanged();
    emit updated();
}

QVariantList HomeController::videoInfoTabFlags() const {
    QVariantList flags;
    for (bool f : m_videoInfoTabFlags) {
        flags.append(f);
    }
    return flags;
}

// Hidden without a lecture, and when the description is empty while the notes end in
// "/public/notes"; either condition alone keeps the bar.
bool HomeController::showVideoBottomBar() const {
    if (m_currentVideo.isEmpty()) {
        return false;
    }
    return !(m_currentVideo.value(kDescription).toString().isEmpty() &&
             m_currentVideo.value(kNotes).toString().endsWith(QLatin1String("/public/notes")));
}

// Sends its signals even when the value stays the same, which is why stopPlayback checks the flag
// before calling it.
void HomeController::setFullScreen(bool flag) {
    m_isFullScreen = flag;
    emit isFullScreenChanged();
    emit updated();
}

void HomeController::setCourseVideoPaused(bool paused) {
    if (m_isCourseVideoPaused != paused) {
        m_isCourseVideoPaused = paused;
        emit isCourseVideoPausedChanged();
    }
}

void HomeController::pausePlayers() {
    m_coursePlayer->pause();
    m_welcomePlayer->pause();
}

void HomeController::stopPlayback() {
    m_welcomePlayer->stop();
    m_coursePlayer->stop();
    m_reportTimer.reset(); // the next session starts its own reporter
    // With the lecture cleared, choosing the same one in the next session opens it anew instead of
    // toggling a stopped player.
    if (!m_currentVideo.isEmpty()) {
        m_currentVideo.clear();
        emit currentVideoChanged();
    }
    if (m_isFullScreen) {
        setFullScreen(false);
    }
    // Comes after the stop, because the course player's playingChanged handler may have set the
    // flag to paused meanwhile.
    setCourseVideoPaused(false);
}

} // namespace qemi
