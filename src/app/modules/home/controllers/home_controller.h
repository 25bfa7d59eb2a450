#pragma once

#include "app/common/events/app_event.h"
#include "app/common/search/search_controller.h"
#include "app/core/controller.h"
#include "app/modules/home/controllers/menu_list_model.h"
#include "app/modules/meetings/controllers/meeting_controller.h"
#include "app/modules/profile/controllers/profile_controller.h"
#include "app/modules/videos/controllers/video_catalogue_controller.h"
#include "app/modules/videos/controllers/video_playback_controller.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <qqmlintegration.h>

namespace qemi {

struct ProfileData;
class SessionLifecycle;

// The hub of the home screen, registered for the whole process: the menu and the navigation
// between the home screen's sections, the headline, and what the home frame shows of the
// student's profile. The session itself (its start at sign-in, the profile request, logout) is
// the SessionLifecycle's; the operations below that name them hand over to it. The session's
// per-feature state lives in the parts it references (the video catalogue, the players, the
// profile page's values, joining a meeting: permanent registrations of their own); each part
// clears itself when the Session ends.
class HomeController : public qemi::Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("found through the registry")
    Q_PROPERTY(qemi::VideoCatalogueController* catalogue READ catalogue CONSTANT)
    Q_PROPERTY(qemi::VideoPlaybackController* playback READ playback CONSTANT)
    Q_PROPERTY(qemi::ProfileController* profile READ profile CONSTANT)
    // Joining a meeting: the header's button reads and calls it.
    Q_PROPERTY(qemi::MeetingController* meeting READ meeting CONSTANT)
    // The header's search field reads and calls it.
    Q_PROPERTY(qemi::SearchController* search READ search CONSTANT)
    // The sidebar's entries and the mobile tiles as rows; they follow the menus (sidebarMenu(),
    // mobileMenu()).
    Q_PROPERTY(qemi::MenuListModel* sidebarMenu READ sidebarEntries CONSTANT)
    Q_PROPERTY(qemi::MenuListModel* mobileMenu READ mobileEntries CONSTANT)
    Q_PROPERTY(QString appTileHeadline READ appTileHeadline NOTIFY appTileHeadlineChanged)
    Q_PROPERTY(bool isProfileLoading READ isProfileLoading NOTIFY updated)
    Q_PROPERTY(QString userName READ userName NOTIFY userNameChanged)
    Q_PROPERTY(bool hasProfile READ hasProfile NOTIFY updated)
    // The wide header shows the loading indicator in the avatar slot until a profile has loaded.
    Q_PROPERTY(bool showAvatarLoading READ showAvatarLoading NOTIFY updated)
    // The announcement, padded for the marquee; empty without a profile.
    Q_PROPERTY(QString announcementMarkup READ announcementMarkup NOTIFY updated)
    // The Discover page: its heading and address (empty without dynamic options, and an address
    // empty unless it is https or plain http to a loopback host).
    Q_PROPERTY(QString dynamicOptionsHeading READ dynamicOptionsHeading NOTIFY updated)
    Q_PROPERTY(QString dynamicOptionsUrl READ dynamicOptionsUrl NOTIFY updated)
    // The sidebar's "Videos" entry is open.
    Q_PROPERTY(bool videoExpansionExpanded READ videoExpansionExpanded WRITE
                   setVideoExpansionExpanded NOTIFY videoExpansionExpandedChanged)

public:
    explicit HomeController(QObject* parent = nullptr);
    ~HomeController() override;

    void onReady() override;

    // Subscribes to LoginSuccess: each one starts the Session with the stored token, replaces
    // the top route with "/home" and loads the profile.
    void verifyUserAuthAndGetUserProfile();
    // Loads the profile and everything derived from it. A failed load changes nothing but the
    // loading indicator; a profile without dynamic options shows only the greeting.
    Q_INVOKABLE void getUserProfile();
    // Reads the device identity into the Session.
    void getUserToken();

    // A click on a menu entry (the item's id is its index in the sidebar).
    Q_INVOKABLE void updateSidebarMenu(int index, const QVariantMap& item);
    Q_INVOKABLE void navigate(const QVariantMap& item);
    void setAppTileHeadline(const QVariantMap& item);
    // The first sidebar item with that id / the selected one; an empty map when none matches.
    Q_INVOKABLE QVariantMap findMenuItemById(int id) const;
    Q_INVOKABLE QVariantMap findMenuItemByIsSelected() const;
    // Refills the mobile tiles with the items whose title holds the query (case-insensitive,
    // not trimmed); an empty query restores them all.
    Q_INVOKABLE void filterMenuItems(const QString& query);
    // Ends the Session, clears the token store, runs the start-up bindings again and, 100 ms
    // later, leaves the sign-in screen alone on the top-level navigator.
    Q_INVOKABLE void logOut();
    // Asks the home screen to show the logout dialog.
    Q_INVOKABLE void showLogoutAppDialog();
    // The sidebar's Videos entry opened (fires SetVideo) or closed (fires
    // CollapseExpansionTile).
    Q_INVOKABLE void toggleVideoExpansion(bool expanded);

    // The home screen's nested navigator (id 1): the screen calls attachFrame when it is built
    // and detachFrame when it goes away.
    Q_INVOKABLE void attachFrame();
    Q_INVOKABLE void detachFrame();

    VideoCatalogueController* catalogue() const { return m_catalogue; }
    VideoPlaybackController* playback() const { return m_playback; }
    ProfileController* profile() const { return m_profile; }
    MeetingController* meeting() const { return m_meeting; }
    SearchController* search() const { return m_search; }
    const QVariantList& sidebarMenu() const { return m_sidebarMenu; }
    const QVariantList& mobileMenu() const { return m_mobileMenu; }
    MenuListModel* sidebarEntries() { return &m_sidebarEntries; }
    MenuListModel* mobileEntries() { return &m_mobileEntries; }
    const QString& appTileHeadline() const { return m_appTileHeadline; }
    bool isProfileLoading() const { return m_isProfileLoading; }
    const QString& userName() const { return m_userName; }
    bool hasProfile() const;
    bool showAvatarLoading() const { return !hasProfile(); }
    QString announcementMarkup() const;
    QString dynamicOptionsHeading() const;
    QString dynamicOptionsUrl() const;
    bool videoExpansionExpanded() const { return m_videoExpansionExpanded; }
    void setVideoExpansionExpanded(bool expanded);

signals:
    void sidebarMenuChanged();
    void mobileMenuChanged();
    void appTileHeadlineChanged();
    void userNameChanged();
    void videoExpansionExpandedChanged();
    void logoutDialogRequested();

private:
    void onEvent(AppEvent::Kind kind);
    // A loaded profile in the home frame and its parts. False when the profile has no
    // dynamic_options: the load ends failed after the greeting.
    bool applyProfile(const ProfileData& profile);
    void endSession();
    void setProfileLoading(bool loading);
    void setAppTileHeadlineText(const QString& text);
    // A sub-view opened by its route (a lecture of the Videos entry, a link, a start-up route)
    // marks the sidebar entry of that route as the open one, as a click on it would.
    void followRoute(int navigatorId, const QString& route);
    void setUserName(const QString& name);
    // Marks the entry at index as the open one; only the entries whose mark changes are
    // rewritten, and nothing is told when none does.
    void markSelected(qsizetype index);
    // Opens the sidebar's entry with that id, as a click on it does.
    void openSection(int id);
    // A result of the search: its section opens and is asked to show it.
    void openFound(search::Kind kind, const QString& key);

    VideoPlaybackController* m_playback = nullptr;
    VideoCatalogueController* m_catalogue = nullptr;
    ProfileController* m_profile = nullptr;
    MeetingController* m_meeting = nullptr;
    SearchController* m_search = nullptr;
    QVariantList m_sidebarMenu;
    QVariantList m_mobileMenu;
    MenuListModel m_sidebarEntries;
    MenuListModel m_mobileEntries;
    bool m_videoExpansionExpanded = false;
    QString m_appTileHeadline = QStringLiteral("Welcome");
    bool m_isProfileLoading = false;
    QString m_userName;
    bool m_frameAttached = false;
    // Set while a menu click navigates: the click chooses the entry itself.
    bool m_choosingEntry = false;
    SessionLifecycle* m_lifecycle = nullptr;
};

} // namespace qemi
