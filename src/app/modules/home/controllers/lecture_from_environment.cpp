/*
 * Sets up, when an environment variable asks for it, two callbacks that outlast the call: one on
 * the home controller starts the lecture, the other on the course player reports playback.
 */
#include "app/modules/home/controllers/lecture_from_environment.h"

#include "app/modules/home/controllers/home_controller.h"
#include "app/modules/home/controllers/static/sidebar_menu.h"
#include "app/modules/videos/controllers/video_catalogue_controller.h"
#include "app/modules/videos/controllers/video_playback_controller.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <memory>

namespace qemi {

void playLectureFromEnvironment(HomeController* home) {
    const QByteArray row = qgetenv("QEMI_PLAY_LECTURE");
    if (row.isEmpty()) {
        return;
    }
    const QVariantMap video = QJsonDocument::fromJson(row).object().toVariantMap();
    // Shared with a lambda that runs on each update; it is set before the calls that open the
    // lecture, so an update raised by them cannot start it twice.
    auto started = std::make_shared<bool>(false);
    QObject::connect(home, &Controller::updated, home, [home, video, started] {
        if (*started || !home->hasProfile() || home->isProfileLoading()) {
            return;
        }
        *started = true;
        home->updateSidebarMenu(SidebarMenu::videos,
                                home->sidebarMenu().at(SidebarMenu::videos).toMap());
        home->catalogue()->setCurrentVideo(video);
    });
    VideoPlayer* player = home->playback()->coursePlayer();
    // The lambda needs its own connection, which exists only after connect returns, hence the
    // shared holder; disconnecting makes the line print once.
    auto reported = std::make_shared<QMetaObject::Connection>();
    *reported = QObject::connect(player, &VideoPlayer::playingChanged, home, [player, reported] {
        if (player->playing()) {
            std::fputs("lecture-playing\n", stdout);
            std::fflush(stdout);
            QObject::disconnect(*reported);
        }
    });
}

} // namespace qemi
