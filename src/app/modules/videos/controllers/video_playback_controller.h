#pragma once

#include "app/core/controller.h"
#include "app/core/timing.h"
#include "app/modules/videos/player/video_controller.h"
#include "app/modules/videos/player/video_player.h"

#include <QList>
#include <QPair>
#include <QVariantList>
#include <QVariantMap>
#include <memory>
#include <qqmlintegration.h>

namespace qemi {

struct ProfileData;
class MediaOpener;
class MediaRelay;

// The two players of the session: the welcome video of the home page and the lecture player of
// the video screen, with the lecture's 1-second position sampling and its 60-second progress
// reports. The session's end stops and unloads both players and forgets the lecture and what was
// watched of it.
class VideoPlaybackController : public qemi::Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("found through the registry")
    Q_PROPERTY(qemi::VideoPlayer* welcomePlayer READ welcomePlayer CONSTANT)
    Q_PROPERTY(qemi::VideoPlayer* coursePlayer READ coursePlayer CONSTANT)
    Q_PROPERTY(
        qemi::VideoController* videoController READ videoController NOTIFY videoControllersChanged)
    Q_PROPERTY(qemi::VideoController* courseVideoController READ courseVideoController NOTIFY
                   videoControllersChanged)
    Q_PROPERTY(bool isCourseVideoPaused READ isCourseVideoPaused NOTIFY isCourseVideoPausedChanged)
    Q_PROPERTY(bool isFullScreen READ isFullScreen NOTIFY isFullScreenChanged)
    Q_PROPERTY(QString welcomeMessage READ welcomeMessage NOTIFY updated)
    Q_PROPERTY(QString welcomeThumbnail READ welcomeThumbnail NOTIFY updated)
    Q_PROPERTY(bool showWelcomeThumbnail READ showWelcomeThumbnail NOTIFY updated)

public:
    explicit VideoPlaybackController(QObject* parent = nullptr);
    ~VideoPlaybackController() override;

    // The video views, the player listeners and the 1-second sampling tick.
    void onReady() override;

    // Stores the welcome message and thumbnail and opens the welcome video (paused) with the
    // session token.
    void setupVideoPlay(const ProfileData& profile);
    // Opens the lecture ({videoId, batchId, categoryId, videoPath, ...}) in the course player and
    // starts it, with the session token and a fresh signed nonce as request headers.
    void openLecture(const QVariantMap& lecture);
    // Toggles the course player between playing and paused.
    void togglePlayPause();
    // The course player plays the lecture it holds (a paused one goes on).
    void playCourse();
    void pausePlayers();

    // Starts the 60-second progress reporter; later calls start nothing more.
    void updateVideoAnalytics();
    // One tick of the 1-second position sampling.
    void sampleCoursePosition();
    Q_INVOKABLE void setFullScreen(bool flag);

    VideoPlayer* welcomePlayer() const { return m_welcomePlayer; }
    VideoPlayer* coursePlayer() const { return m_coursePlayer; }
    MediaRelay* mediaRelay() const { return m_relay; }
    VideoController* videoController() const { return m_videoController; }
    VideoController* courseVideoController() const { return m_courseVideoController; }
    bool isCourseVideoPaused() const { return m_isCourseVideoPaused; }
    bool isFullScreen() const { return m_isFullScreen; }
    const QString& welcomeMessage() const { return m_welcomeMessage; }
    const QString& welcomeThumbnail() const { return m_welcomeThumbnail; }
    bool showWelcomeThumbnail() const { return m_showWelcomeThumbnail; }
    int lastPositionSeconds() const { return m_lastPositionSeconds; }
    // The segments not yet reported: [{"start", "end"}, ...].
    QVariantList watchedSegments() const;

signals:
    void videoControllersChanged();
    void isCourseVideoPausedChanged();
    void isFullScreenChanged();

private:
    void sendProgressReport();
    void setCourseVideoPaused(bool paused);
    // The session's end: both players unloaded, the lecture and unreported segments gone.
    void endSession();

    VideoPlayer* m_welcomePlayer = nullptr;
    VideoPlayer* m_coursePlayer = nullptr;
    // The players' only way to the network (both players share it); each player's media is
    // opened on it by the player's opener.
    MediaRelay* m_relay = nullptr;
    MediaOpener* m_welcomeOpener = nullptr;
    MediaOpener* m_courseOpener = nullptr;
    VideoController* m_videoController = nullptr;
    VideoController* m_courseVideoController = nullptr;
    // The lecture in the course player, for its progress reports.
    QVariantMap m_lecture;
    bool m_isCourseVideoPaused = false;
    bool m_isFullScreen = false;
    QString m_welcomeMessage;
    QString m_welcomeThumbnail;
    bool m_showWelcomeThumbnail = true;
    int m_lastPositionSeconds = 0;
    QList<QPair<int, int>> m_watchedSegments;
    std::unique_ptr<AppTimer> m_sampleTimer;
    std::unique_ptr<AppTimer> m_reportTimer;
};

} // namespace qemi
