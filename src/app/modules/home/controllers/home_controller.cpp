/*
 * Runs the home screen: it keeps the sidebar and mobile menus, marks the selected entry, opens its
 * page and sets the headline. Menu choices, bus events, news clicks and search results open
 * sections through updateSidebarMenu(), which navigates first and moves the mark afterwards. Route
 * changes that begin elsewhere come in through followRoute(), so the menu agrees with the page
 * shown. Profile data arrives from SessionLifecycle and passes through applyProfile() to the menu,
 * the player and the catalogue, and endSession() puts the screen back to its starting state.
 */
#include "app/modules/home/controllers/home_controller.h"

#include "app/common/events/event_bus.h"
#include "app/common/events/reveal_requests.h"
#include "app/common/news/news_watcher.h"
#include "app/common/rest/request_policy.h"
#include "app/common/session/session.h"
#include "app/common/session/session_lifecycle.h"
#include "app/common/util/device_info.h"
#include "app/common/util/utils.h"
#include "app/core/navigator.h"
#include "app/core/registry.h"
#include "app/core/route_names.h"
#include "app/modules/home/controllers/home_logging.h"
#include "app/modules/home/controllers/lecture_from_environment.h"
#include "app/modules/home/controllers/static/sidebar_menu.h"
#include "app/modules/home/home_routes.h"
#include "app/modules/profile/controllers/profile_controller.h"
#include "app/modules/videos/controllers/video_catalogue_controller.h"
#include "app/modules/videos/controllers/video_playback_controller.h"

#include <QLoggingCategory>

namespace qemi {

namespace {

const QString kId = QStringLiteral("id");
const QString kTitle = QStringLiteral("title");
const QString kRoute = QStringLiteral("route");
const QString kSelected = QStringLiteral("isSelected");

} // namespace

HomeController::HomeController(QObject* parent)
    : Controller(parent), m_sidebarMenu(SidebarMenu::sidebarMenuItems()),
      m_mobileMenu(SidebarMenu::mobileMenuItems()), m_sidebarEntries(this), m_mobileEntries(this) {
    m_sidebarEntries.setItems(m_sidebarMenu);
    m_mobileEntries.setItems(m_mobileMenu);
    // The list models hold what setItems() last gave them, so code that alters m_sidebarMenu or
    // m_mobileMenu has to emit the matching signal or the views keep the old rows.
    connect(this, &HomeController::sidebarMenuChanged, this,
            [this] { m_sidebarEntries.setItems(m_sidebarMenu); });
    connect(this, &HomeController::mobileMenuChanged, this,
            [this] { m_mobileEntries.setItems(m_mobileMenu); });
    // The parts live in the registry for the whole process, like this controller; the start-up
    // bindings made them.
    Registry& r = Registry::instance();
    // These pointers are used later without a null check, so the controllers must be registered
    // before this constructor runs.
    m_playback = r.find<VideoPlaybackController>();
    m_catalogue = r.find<VideoCatalogueController>();
    // A lecture chosen in the drawer's tree of the Videos entry closes the drawer.
    connect(m_catalogue, &VideoCatalogueController::currentVideoChanged, this,
            [] { mainAppEventBus().fire(AppEvent::CloseDrawer); });
    m_profile = r.find<ProfileController>();
    m_meeting = r.find<MeetingController>();
    m_lifecycle = r.find<SessionLifecycle>();
    connect(m_lifecycle, &SessionLifecycle::profileLoadStarted, this,
            [this] { setProfileLoading(true); });
    connect(m_lifecycle, &SessionLifecycle::profileLoadFailed, this,
            [this] { setProfileLoading(false); });
    // On success applyProfile() clears the loading flag itself; when it returns false the flag is
    // still set and has to be cleared here.
    connect(m_lifecycle, &SessionLifecycle::profileLoaded, this, [this](const ProfileData& data) {
        if (!applyProfile(data)) {
            qCWarning(lcHome) << "profile load failed: the profile has no dynamic_options";
            setProfileLoading(false);
        }
    });
    connect(&Session::instance(), &Session::ended, this, &HomeController::endSession);
    // A click on a desktop notification opens the section it told of.
    if (auto* news = r.findIfRegistered<NewsWatcher>()) {
        // Any section other than Quizzes and Assignments leads to contactUs.
        connect(news, &NewsWatcher::sectionWanted, this, [this](NewsFeed::Section section) {
            openSection(section == NewsFeed::Section::Quizzes       ? SidebarMenu::quiz
                        : section == NewsFeed::Section::Assignments ? SidebarMenu::assignment
                                                                    : SidebarMenu::contactUs);
        });
    }
    connect(&Navigator::instance(), &Navigator::routeChanged, this, &HomeController::followRoute);
    m_search = new SearchController(this);
    // Opening the section pauses the players, so the lecture is started after it; the other way
    // round it would be paused at once.
    connect(m_search, &SearchController::lectureWanted, this, [this](const VideoData& lecture) {
        openSection(SidebarMenu::videos);
        m_catalogue->playLecture(lecture);
    });
    connect(m_search, &SearchController::itemWanted, this, &HomeController::openFound);
}

HomeController::~HomeController() {
    // Uninstalls only what attachFrame() installed and detachFrame() has not already undone.
    if (m_frameAttached) {
        HomeRoutes::uninstall();
    }
}

void HomeController::onReady() {
    verifyUserAuthAndGetUserProfile();
    mainAppEventBus().listen(this, [this](AppEvent::Kind kind) { onEvent(kind); });
    playLectureFromEnvironment(this);
}

void HomeController::verifyUserAuthAndGetUserProfile() {
    m_lifecycle->followSignIns();
}

void HomeController::onEvent(AppEvent::Kind kind) {
    // SidebarMenu::videos and SidebarMenu::home serve as list positions here and as entry ids in
    // findMenuItemById(), so these entries must sit at the position equal to their id.
    if (kind == AppEvent::SetVideo) {
        updateSidebarMenu(SidebarMenu::videos, m_sidebarMenu.at(SidebarMenu::videos).toMap());
    } else if (kind == AppEvent::SetHome) {
        updateSidebarMenu(SidebarMenu::home, m_sidebarMenu.at(SidebarMenu::home).toMap());
    } else if (kind == AppEvent::CollapseExpansionTile) {
        setVideoExpansionExpanded(false);
    }
}

void HomeController::setProfileLoading(bool loading) {
    m_isProfileLoading = loading;
    emit updated();
}

void HomeController::getUserProfile() {
    m_lifecycle->loadProfile();
}

// Returns false when the profile has no dynamicOptions; by then the name and greeting are set, but
// the menu, the player and the catalogue have not been touched.
bool HomeController::applyProfile(const ProfileData& data) {
    // The greeting shows even when the rest of the profile is missing.
    setUserName(data.data.name);
    setAppTileHeadlineText(QStringLiteral("Welcome ") + data.data.name + QLatin1Char('!'));
    if (!data.dynamicOptions) {
        return false;
    }
    // toMap() gives a copy, so the changed entry has to be written back into the list before the
    // signal makes the model read it.
    QVariantMap discover = m_sidebarMenu.at(SidebarMenu::discover).toMap();
    discover.insert(kTitle, data.dynamicOptions->title);
    m_sidebarMenu[SidebarMenu::discover] = discover;
    emit sidebarMenuChanged();
    getUserToken();
    m_profile->setUserDetailsToView();
    // Set directly and not through setProfileLoading(), because the updated() below announces it
    // together with the rest.
    m_isProfileLoading = false;
    m_playback->setupVideoPlay(data);
    emit updated();
    m_catalogue->getUserVideoCategories();
    return true;
}

void HomeController::getUserToken() {
    // Reading the device identity may throw; the failure is logged and the rest of applyProfile()
    // goes on without a new hardware id.
    try {
        Session::instance().setHardwareId(DeviceInfo::getHardwareId());
    } catch (const std::exception& e) {
        qCWarning(lcHome) << "the device identity cannot be read:" << e.what();
    }
}

void HomeController::updateSidebarMenu(int index, const QVariantMap& item) {
    // Logging out only asks for confirmation: the open page, the players and the marked entry stay
    // as they are in case the student declines.
    if (item.value(kId).toInt() == SidebarMenu::logout) {
        showLogoutAppDialog();
        return;
    }
    m_playback->pausePlayers();
    // Both fetches are stopped before one may start. Going from assignments to quizzes fires
    // StopFetchingQuiz, StopFetchingAssignment and then StartFetchingQuiz, so the section left
    // behind does not go on fetching.
    mainAppEventBus().fire(AppEvent::StopFetchingQuiz);
    mainAppEventBus().fire(AppEvent::StopFetchingAssignment);
    if (index == SidebarMenu::quiz) {
        mainAppEventBus().fire(AppEvent::StartFetchingQuiz);
    } else if (index == SidebarMenu::assignment) {
        mainAppEventBus().fire(AppEvent::StartFetchingAssignment);
    }
    // While this is set, followRoute() ignores a route change raised inside navigate(), since the
    // mark and headline are already being handled here.
    m_choosingEntry = true;
    navigate(item);
    m_choosingEntry = false;
    // The mark moves only after navigate(), which compares the marked entry's route with the new
    // one. Marked earlier, the two would be equal and the page would never open.
    markSelected(index);
    if (index != SidebarMenu::videos) {
        // The Videos entry opens its tree of courses and lectures in place: a drawer showing it
        // stays open until a lecture is chosen.
        mainAppEventBus().fire(AppEvent::CloseDrawer);
    }
}

// Turns an entry id into its list position, which updateSidebarMenu() expects; an id not in the
// menu opens nothing.
void HomeController::openSection(int id) {
    for (qsizetype i = 0; i < m_sidebarMenu.size(); ++i) {
        const QVariantMap item = m_sidebarMenu.at(i).toMap();
        if (item.value(kId).toInt() == id) {
            updateSidebarMenu(static_cast<int>(i), item);
            return;
        }
    }
}

void HomeController::openFound(search::Kind kind, const QString& key) {
    using Target = RevealRequests::Target;
    const auto reveal = [this, &key](Target target, int section) {
        // The section opens first: what it shows (a viewer, a download) comes over it, and the
        // request waits for its page and its list.
        openSection(section);
        RevealRequests::instance().ask(target, key);
    };
    switch (kind) {
    case search::Kind::Quiz:
        reveal(Target::Quiz, SidebarMenu::quiz);
        break;
    case search::Kind::Assignment:
        reveal(Target::Assignment, SidebarMenu::assignment);
        break;
    case search::Kind::Note:
        reveal(Target::CourseNote, SidebarMenu::courseNotes);
        break;
    case search::Kind::File:
        reveal(Target::UserFile, SidebarMenu::files);
        break;
    case search::Kind::Message:
        reveal(Target::Message, SidebarMenu::contactUs);
        break;
    case search::Kind::Lecture:
        break; // lectureWanted plays it
    }
}

// Rewrites only the entries whose mark differs and signals once: moving from 0 to 3 changes those
// two entries, and marking the selected entry again emits nothing.
void HomeController::markSelected(qsizetype index) {
    bool changed = false;
    for (qsizetype i = 0; i < m_sidebarMenu.size(); ++i) {
        QVariantMap entry = m_sidebarMenu.at(i).toMap();
        if (entry.value(kSelected).toBool() != (i == index)) {
            entry.insert(kSelected, i == index);
            m_sidebarMenu[i] = entry;
            changed = true;
        }
    }
    if (changed) {
        emit sidebarMenuChanged();
    }
}

void HomeController::navigate(const QVariantMap& item) {
    const int id = item.value(kId).toInt();
    const QVariantMap current = findMenuItemByIsSelected();
    const QVariantMap target = findMenuItemById(id);
    emit updated();
    // Choosing the entry already marked does not open its route again, though the headline is
    // still refreshed. With no entry marked, the empty map has no route, so a normal entry still
    // opens.
    if (current.value(kRoute) != target.value(kRoute)) {
        Navigator::instance().toNamed(item.value(kRoute).toString(), HomeRoutes::navigatorId);
    }
    if (id != SidebarMenu::videos) {
        setVideoExpansionExpanded(false);
    }
    setAppTileHeadline(item);
}

// Handles route changes that did not start from a menu choice, such as going back. Other
// navigators, empty routes and the route of the entry already marked are ignored.
void HomeController::followRoute(int navigatorId, const QString& route) {
    if (navigatorId != HomeRoutes::navigatorId || m_choosingEntry || route.isEmpty() ||
        findMenuItemByIsSelected().value(kRoute).toString() == route) {
        return;
    }
    qsizetype open = -1;
    // The loop ends at the first entry with this route. The logout entry is passed over because it
    // stands for a dialog and must not become the marked page.
    for (qsizetype i = 0; i < m_sidebarMenu.size() && open < 0; ++i) {
        const QVariantMap entry = m_sidebarMenu.at(i).toMap();
        if (entry.value(kRoute).toString() == route && entry.value(kId) != SidebarMenu::logout) {
            open = i;
        }
    }
    if (open < 0) {
        return; // a page of its own (a quiz attempt): the entry that opened it stays marked
    }
    markSelected(open);
    setAppTileHeadline(m_sidebarMenu.at(open).toMap());
}

// The home entry's headline is built from the current user name, so m_userName must be set before
// this runs; other entries bring their own heading.
void HomeController::setAppTileHeadline(const QVariantMap& item) {
    if (item.value(kId).toInt() == SidebarMenu::home) {
        setAppTileHeadlineText(QStringLiteral("Welcome  ") + m_userName + QLatin1Char('!'));
    } else {
        setAppTileHeadlineText(item.value(QStringLiteral("heading")).toString());
    }
}

// An unknown id gives an empty map and a warning, so callers read missing values from it and need
// no separate failure path.
QVariantMap HomeController::findMenuItemById(int id) const {
    for (const QVariant& v : m_sidebarMenu) {
        const QVariantMap item = v.toMap();
        if (item.value(kId).toInt() == id) {
            return item;
        }
    }
    qCWarning(lcHome) << "no menu item with id" << id;
    return {};
}

QVariantMap HomeController::findMenuItemByIsSelected() const {
    for (const QVariant& v : m_sidebarMenu) {
        const QVariantMap item = v.toMap();
        if (item.value(kSelected).toBool()) {
            return item;
        }
    }
    qCWarning(lcHome) << "no menu item is selected";
    return {};
}

// Each query filters the full list again and not the previous result, so deleting a letter brings
// entries back. The match ignores case and may fall anywhere: "OT" finds a title "Notes".
void HomeController::filterMenuItems(const QString& query) {
    if (query.isEmpty()) {
        m_mobileMenu = SidebarMenu::mobileMenuItems();
    } else {
        const QString needle = query.toLower();
        m_mobileMenu.clear();
        for (const QVariant& v : SidebarMenu::mobileMenuItems()) {
            if (v.toMap().value(kTitle).toString().toLower().contains(needle)) {
                m_mobileMenu.append(v);
            }
        }
    }
    emit mobileMenuChanged();
}

void HomeController::logOut() {
    // The screen is not reset here; endSession() does that when Session reports its end.
    m_lifecycle->logOut();
}

void HomeController::showLogoutAppDialog() {
    emit logoutDialogRequested();
}

void HomeController::toggleVideoExpansion(bool expanded) {
    // Set before the event goes out, so the collapse handler in onEvent() finds the value already
    // false and signals nothing twice. Expanding fires SetVideo, which opens the Videos entry, and
    // navigate() leaves the tree open for that one.
    setVideoExpansionExpanded(expanded);
    mainAppEventBus().fire(expanded ? AppEvent::SetVideo : AppEvent::CollapseExpansionTile);
}

void HomeController::attachFrame() {
    HomeRoutes::install();
    m_frameAttached = true;
    Navigator::instance().offAllNamed(QString::fromLatin1(Routes::homeSubView),
                                      HomeRoutes::navigatorId);
}

void HomeController::detachFrame() {
    if (m_frameAttached) {
        // Cleared along with the uninstall, so a second call or the destructor does not uninstall
        // again.
        m_frameAttached = false;
        HomeRoutes::uninstall();
    }
}

void HomeController::endSession() {
    setProfileLoading(false);
    setUserName({});
    setAppTileHeadlineText(QStringLiteral("Welcome"));
    setVideoExpansionExpanded(false);
    // The next student starts on Home, under the portal's own Discover title.
    m_sidebarMenu = SidebarMenu::sidebarMenuItems();
    // Taking the full list again also drops a search filter the last student left in the mobile
    // menu.
    m_mobileMenu = SidebarMenu::mobileMenuItems();
    emit sidebarMenuChanged();
    emit mobileMenuChanged();
    emit updated();
}

bool HomeController::hasProfile() const {
    return Session::instance().hasProfile();
}

void HomeController::setAppTileHeadlineText(const QString& text) {
    if (m_appTileHeadline != text) {
        m_appTileHeadline = text;
        emit appTileHeadlineChanged();
    }
}

void HomeController::setUserName(const QString& name) {
    if (m_userName != name) {
        m_userName = name;
        emit userNameChanged();
    }
}

QString HomeController::announcementMarkup() const {
    const ProfileData* data = Session::instance().profileData();
    // Both a missing profile and an empty stripe give an empty string, so the last element is only
    // padded when there is one.
    if (!data || data->announcementStripe.isEmpty()) {
        return {};
    }
    return Utils::addSpacesToLastElement(data->announcementStripe);
}

QString HomeController::dynamicOptionsHeading() const {
    const ProfileData* data = Session::instance().profileData();
    return data && data->dynamicOptions ? data->dynamicOptions->secondaryTitle : QString();
}

QString HomeController::dynamicOptionsUrl() const {
    const ProfileData* data = Session::instance().profileData();
    if (!data || !data->dynamicOptions) {
        return {};
    }
    // The page is shown inside the program: over https, or plain http to a loopback host only.
    const QString& address = data->dynamicOptions->url;
    // StrictMode leaves a malformed address invalid instead of repairing it. A refused address
    // comes back as an empty string; otherwise the profile's own text is returned unchanged.
    return RequestPolicy::check(QUrl(address, QUrl::StrictMode)) == RequestPolicy::Verdict::Refused
               ? QString()
               : address;
}

void HomeController::setVideoExpansionExpanded(bool expanded) {
    // Asking for the state already held emits nothing, which lets navigate(), onEvent() and
    // endSession() collapse the tree without checking it first.
    if (m_videoExpansionExpanded != expanded) {
        m_videoExpansionExpanded = expanded;
        emit videoExpansionExpandedChanged();
    }
}

} // namespace qemi
