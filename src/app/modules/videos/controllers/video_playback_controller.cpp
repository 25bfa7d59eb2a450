/*
 * Drives the welcome and course players through one shared relay, each with its own opener. A
 * sampling tick reads the course position and turns forward jumps into watched segments, pairs of
 * start and end in whole seconds. The tick also makes sure the report timer exists, and that timer
 * hands the collected segments over with the lecture's ids and clears them. onReady has to run
 * before sampling starts and before the paused flag follows the player. The session's end cancels
 * the openers, stops the players and resets the state the next student would otherwise see.
 */
#include "app/modules/videos/controllers/video_playback_controller.h"

#include "app/common/rest/api/video_api.h"
#include "app/common/session/session.h"
#include "app/core/registry.h"
#include "app/modules/videos/controllers/watch_report_outbox.h"
#include "app/modules/videos/player/media_headers.h"
#include "app/modules/videos/player/media_opener.h"
#include "app/modules/videos/player/relay/media_relay.h"
#include "app/modules/videos/player/seek_rules.h"
#include "app/modules/videos/player/videos_logging.h"

namespace qemi {
namespace {

constexpr int kSampleIntervalMs = 1000;
constexpr int kReportIntervalMs = 60 * 1000;

// No lecture gives no id, while a lecture map that lacks the key gives 0.
std::optional<qint64> idOf(const QVariantMap& video, const QString& key) {
    if (video.isEmpty()) {
        return std::nullopt;
    }
    return video.value(key).toLongLong();
}

} // namespace

// Members are initialised in the order the header declares them, so the players and the relay must
// stay declared above the openers that receive them.
VideoPlaybackController::VideoPlaybackController(QObject* parent)
    : Controller(parent), m_welcomePlayer(new VideoPlayer(
                              {QStringLiteral("Welcome To QEMI"), QStringLiteral("error")}, this)),
      m_coursePlayer(
          new VideoPlayer({QStringLiteral("Welcome To QEMI"), QStringLiteral("info")}, this)),
      m_relay(new MediaRelay(this)),
      m_welcomeOpener(new MediaOpener(m_welcomePlayer, m_relay, this)),
      m_courseOpener(new MediaOpener(m_coursePlayer, m_relay, this)) {
    connect(&Session::instance(), &Session::ended, this, &VideoPlaybackController::endSession);
    // An address refused or unreachable before the player saw it fails as the player's own
    // failures do.
    connect(m_welcomeOpener, &MediaOpener::failed, m_welcomePlayer, &VideoPlayer::openFailed);
    connect(m_courseOpener, &MediaOpener::failed, m_coursePlayer, &VideoPlayer::openFailed);
}

VideoPlaybackController::~VideoPlaybackController() = default;

void VideoPlaybackController::onReady() {
    // A second pass would connect the listeners again and replace the sampling timer.
    if (m_videoController) {
        return; // the views are made once
    }
    m_videoController = m_welcomePlayer->videoController();
    m_courseVideoController = m_coursePlayer->videoController();
    emit videoControllersChanged();

    connect(m_welcomePlayer, &VideoPlayer::playingChanged, this, [this] {
        // The thumbnail goes away at the first play and stays away through later pauses, until the
        // session ends.
        if (m_welcomePlayer->playing() && m_showWelcomeThumbnail) {
            m_showWelcomeThumbnail = false;
            emit updated();
        }
    });
    connect(m_coursePlayer, &VideoPlayer::playingChanged, this,
            [this] { setCourseVideoPaused(!m_coursePlayer->playing()); });
    connect(m_coursePlayer, &VideoPlayer::opened, this,
            [] { qCDebug(lcPlayer) << "Video opened successfully"; });
    connect(m_coursePlayer, &VideoPlayer::openFailed, this, [](const QString& error) {
        qCWarning(lcPlayer).noquote() << QStringLiteral("Error: ") + error;
    });

    m_sampleTimer = Timing::current().createTimer();
    connect(m_sampleTimer.get(), &AppTimer::timeout, this,
            &VideoPlaybackController::sampleCoursePosition);
    m_sampleTimer->start(kSampleIntervalMs, true);
}

void VideoPlaybackController::setupVideoPlay(const ProfileData& profile) {
    m_welcomeMessage = profile.welcomeMessage;
    m_welcomeThumbnail = profile.thumbnail;
    // The message and thumbnail are published even when the profile has no welcome video.
    emit updated();
    if (profile.welcomeVideo.isEmpty()) {
        return;
    }
    const QString token = Session::instance().token();
    // The token is captured by value, so headers built later in this opening use the one read
    // here. The last argument is false to leave the video paused; openLecture passes true to start
    // it.
    m_welcomeOpener->open(
        QUrl(profile.welcomeVideo),
        [token](const QUrl& url) { return MediaHeaders::welcome(url, token); }, false);
}

void VideoPlaybackController::openLecture(const QVariantMap& lecture) {
    m_lecture = lecture;
    const QString token = Session::instance().token();
    m_courseOpener->open(
        QUrl(lecture.value(QStringLiteral("videoPath")).toString()),
        [token](const QUrl& url) { return MediaHeaders::lecture(url, token); }, true);
}

void VideoPlaybackController::togglePlayPause() {
    // The target is worked out before the player is touched. If the player signals at once, the
    // playingChanged listener has already flipped the flag, and negating it afterwards would give
    // the opposite of the real state.
    const bool paused = !m_isCourseVideoPaused;
    m_coursePlayer->playOrPause();
    setCourseVideoPaused(paused);
}

void VideoPlaybackController::playCourse() {
    m_coursePlayer->play();
    setCourseVideoPaused(false);
}

void VideoPlaybackController::pausePlayers() {
    m_coursePlayer->pause();
    m_welcomePlayer->pause();
}

void VideoPlaybackController::sampleCoursePosition() {
    const int p = SeekRules::wholeSeconds(m_coursePlayer->position());
    // Position 0 starts the list over with one open segment; an end of 0 means not closed yet.
    if (p == 0) {
        m_watchedSegments = {{0, 0}};
    }
    // A step of 5 seconds or more since the last tick counts as a jump. Going from 10 to 40 closes
    // {0, 0} as {0, 10} and opens {40, 0}. Smaller steps and moves backwards leave the list as it
    // is.
    if (p > 1 && p - m_lastPositionSeconds >= 5) {
        // The list is empty after a report or a session's end, and last() may not be called on an
        // empty list.
        if (!m_watchedSegments.isEmpty()) {
            m_watchedSegments.last().second = m_lastPositionSeconds;
        }
        m_watchedSegments.append({p, 0});
    }
    m_lastPositionSeconds = p;
    updateVideoAnalytics();
}

void VideoPlaybackController::updateVideoAnalytics() {
    // The timer's existence is the running mark, which lets every sampling tick call this. After
    // endSession has reset it, the next tick creates a new one.
    if (m_reportTimer) {
        return;
    }
    m_reportTimer = Timing::current().createTimer();
    connect(m_reportTimer.get(), &AppTimer::timeout, this,
            &VideoPlaybackController::sendProgressReport);
    m_reportTimer->start(kReportIntervalMs, true);
}

void VideoPlaybackController::sendProgressReport() {
    // A lone segment is still open, so it is kept until a second one joins it.
    if (m_watchedSegments.size() < 2) {
        return;
    }
    WatchReportOutbox::Report report;
    report.batchId = idOf(m_lecture, QStringLiteral("batchId"));
    report.categoryId = idOf(m_lecture, QStringLiteral("categoryId"));
    report.videoId = idOf(m_lecture, QStringLiteral("videoId"));
    for (const auto& [start, end] : m_watchedSegments) {
        report.watching.append({start, end});
    }
    // Cleared once copied, so the next report does not repeat these segments.
    m_watchedSegments.clear();
    // The outbox sends it, and sends it again only where it surely did not arrive.
    if (auto* outbox = Registry::instance().findIfRegistered<WatchReportOutbox>()) {
        outbox->send(std::move(report));
    } else {
        api::postCourseProgress(report.batchId, report.categoryId, report.videoId, report.watching);
    }
}

QVariantList VideoPlaybackController::watchedSegments() const {
    QVariantList list;
    for (const auto& [start, end] : m_watchedSegments) {
        list.append(QVariantMap{{QStringLiteral("start"), start}, {QStringLiteral("end"), end}});
    }
    return list;
}

void VideoPlaybackController::setFullScreen(bool flag) {
    m_isFullScreen = flag;
    emit isFullScreenChanged();
    emit updated();
}

void VideoPlaybackController::setCourseVideoPaused(bool paused) {
    // The player's listener and the play commands both set this flag; the comparison keeps one
    // change from being signalled twice.
    if (m_isCourseVideoPaused != paused) {
        m_isCourseVideoPaused = paused;
        emit isCourseVideoPausedChanged();
    }
}

void VideoPlaybackController::endSession() {
    // The openers are cancelled first, so that an opening still under way does not load media into
    // a player that has just been stopped.
    m_welcomeOpener->cancel();
    m_courseOpener->cancel();
    pausePlayers();
    m_welcomePlayer->stop();
    m_coursePlayer->stop();
    m_reportTimer.reset(); // the next session starts its own reporter
    m_lecture.clear();
    m_lastPositionSeconds = 0;
    m_watchedSegments.clear();
    m_welcomeMessage.clear();
    m_welcomeThumbnail.clear();
    m_showWelcomeThumbnail = true;
    if (m_isFullScreen) {
        setFullScreen(false);
    }
    // Pausing the course player can raise this flag through its listener, so it returns to its
    // starting value after the players have stopped.
    setCourseVideoPaused(false);
    emit updated();
}

} // namespace qemi
