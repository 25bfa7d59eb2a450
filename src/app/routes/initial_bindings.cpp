#include "app/routes/initial_bindings.h"

#include "app/common/news/news_watcher.h"
#include "app/common/session/session_lifecycle.h"
#include "app/core/registry.h"
#include "app/modules/auth/controllers/auth_controller.h"
#include "app/modules/home/controllers/home_controller.h"
#include "app/modules/meetings/controllers/meeting_controller.h"
#include "app/modules/profile/controllers/profile_controller.h"
#include "app/modules/quiz/controllers/quiz_journal.h"
#include "app/modules/quiz/controllers/quiz_outbox.h"
#include "app/modules/videos/controllers/lecture_resume.h"
#include "app/modules/videos/controllers/video_catalogue_controller.h"
#include "app/modules/videos/controllers/video_playback_controller.h"
#include "app/modules/videos/controllers/watch_report_outbox.h"
#include "app/modules/widgets/api_interface_controller.h"

namespace qemi {

void InitialBindings::dependencies() {
    Registry& r = Registry::instance();
    // All live for the whole process: a second run (at logout) keeps the instances it finds and
    // builds none. The home frame's parts first (the lecture players, the catalogue, the profile
    // page's values, joining a meeting, the session), then the home controller that finds them.
    auto* playback =
        r.ensure<VideoPlaybackController>([] { return new VideoPlaybackController; }, true);
    auto* catalogue = r.ensure<VideoCatalogueController>(
        [playback] { return new VideoCatalogueController(playback); }, true);
    // Where each lecture was left, and the student's speed and volume.
    r.ensure<LectureResume>(
        [playback, catalogue] { return new LectureResume(playback, catalogue); }, true);
    // The lectures' progress reports, kept while the portal cannot be reached.
    r.ensure<WatchReportOutbox>([] { return new WatchReportOutbox; }, true);
    // Quiz answers that did not reach the portal, sent again from the sign-in on.
    auto* outbox = r.ensure<QuizOutbox>([] { return new QuizOutbox; }, true);
    r.ensure<ProfileController>([] { return new ProfileController; }, true);
    r.ensure<MeetingController>([] { return new MeetingController; }, true);
    // The session from sign-in to logout; logout runs these bindings again.
    auto* lifecycle = r.ensure<SessionLifecycle>([] { return new SessionLifecycle; }, true);
    lifecycle->setStartUpBindings(&InitialBindings::dependencies);
    // The open quiz attempt, kept on disk as it goes (after the outbox, which takes an attempt
    // whose time ran out while the program was closed).
    r.ensure<QuizJournal>([outbox, lifecycle] { return new QuizJournal(outbox, lifecycle); }, true);
    // What is new, told on the desktop while the window is not in front.
    r.ensure<NewsWatcher>([] { return new NewsWatcher; }, true);
    r.ensure<HomeController>([] { return new HomeController; }, true);
    r.ensure<AuthController>([] { return new AuthController; }, true);
    r.lazyPut<ApiInterfaceController>([] { return new ApiInterfaceController; });
}

} // namespace qemi
