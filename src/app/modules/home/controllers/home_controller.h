#pragma once

#include "../../../common/events/app_event.h"
#include "../../../core/controller.h"
#include "../../../core/timing.h"
#include "../../../data/models/user_profile.h"
#include "../../videos/player/video_controller.h"
#include "../../videos/player/video_player.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <memory>
#include <qqmlintegration.h>

namespace qemi {

// The hub of the session, registered for the whole process: the menu state and the navigation
// between the home screen's sections, the profile and what is derived from it, copies of the
// token and the device identity, and the state that the video, meeting and profile pages keep
// here.
//
// Session end: logout and the API client's return to sign-in both stop what belongs to the
// session (players, polls, pending loads) and clear its state, so that nothing keeps asking the
// portal without a token and the next student starts clean.
class HomeController : public Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("found through the registry")
    Q_PROPERTY(QVariantList sidebarMenu READ sidebarMenu NOTIFY sidebarMenuChanged)
    Q_PROPERTY(QVariantList mobileMenu READ mobileMenu NOTIFY mobileMenuChanged)
    Q_PROPERTY(bool isJoiningMeeting READ isJoiningMeeting NOTIFY isJoiningMeetingChanged)
    Q_PROPERTY(QString appTileHeadline READ appTileHeadline NOTIFY appTileHeadlineChanged)
    Q_PROPERTY(bool isProfileLoading READ isProfileLoading NOTIFY updated)
    Q_PROPERTY(QString userName READ userName NOTIFY userNameChanged)
    Q_PROPERTY(bool hasProfile READ hasProfile NOTIFY updated)
    // The profile page's read-only values.
    Q_PROPERTY(QString nameController READ nameController NOTIFY updated)
    Q_PROPERTY(QString fatherNameController READ fatherNameController NOTIFY updated)
    Q_PROPERTY(QString phoneController READ phoneController NOTIFY updated)
    Q_PROPERTY(QString emailController READ emailController NOTIFY updated)
    Q_PROPERTY(QString batchController READ batchController NOTIFY updated)
    Q_PROPERTY(QString rollNoController READ rollNoController NOTIFY updated)
    Q_PROPERTY(QString verificationController READ verificationController NOTIFY updated)
    Q_PROPERTY(QString addressController READ addressController NOTIFY updated)
    Q_PROPERTY(QString profileImageName READ profileImageName NOTIFY updated)
    Q_PROPERTY(QUrl pickedProfileImage READ pickedProfileImage NOTIFY pickedProfileImageChanged)
    // The avatar: the picked picture, the placeholder or the portal's picture.
    Q_PROPERTY(QUrl avatarSource READ avatarSource NOTIFY avatarSourceChanged)
    // The wide header shows the loading indicator in the avatar slot until a profile has loaded.
    Q_PROPERTY(bool showAvatarLoading READ showAvatarLoading NOTIFY updated)
    // The announcement, padded for the marquee; empty without a profile.
    Q_PROPERTY(QString announcementMarkup READ announcementMarkup NOTIFY updated)
    Q_PROPERTY(QString welcomeMessage READ welcomeMessage NOTIFY updated)
    Q_PROPERTY(QString welcomeThumbnail READ welcomeThumbnail NOTIFY updated)
    Q_PROPERTY(bool showWelcomeThumbnail READ showWelcomeThumbnail NOTIFY updated)
    // The Discover page: its heading and address (empty without dynamic options).
    Q_PROPERTY(QString dynamicOptionsHeading READ dynamicOptionsHeading NOTIFY updated)
    Q_PROPERTY(QString dynamicOptionsUrl READ dynamicOptionsUrl NOTIFY updated)
    // The sidebar's "Videos" entry is open.
    Q_PROPERTY(bool videoExpansionExpanded READ videoExpansionExpanded WRITE
                   setVideoExpansionExpanded NOTIFY videoExpansionExpandedChanged)
    // State of the video pages, filled by the video catalogue and the players.
    Q_PROPERTY(QVariantList videoCategories READ videoCategories NOTIFY videoCategoriesChanged)
    Q_PROPERTY(bool isVideosLoading READ isVideosLoading NOTIFY isVideosLoadingChanged)
    Q_PROPERTY(
        int loadingCategoryIndex READ loadingCategoryIndex NOTIFY loadingCategoryIndexChanged)
    Q_PROPERTY(
        int selectedVideoInfoTab READ selectedVideoInfoTab NOTIFY selectedVideoInfoTabChanged)
    Q_PROPERTY(bool isCourseVideoPaused READ isCourseVideoPaused NOTIFY isCourseVideoPausedChanged)
    Q_PROPERTY(QStringList videoInfoTabs READ videoInfoTabs CONSTANT)

public:
    explicit HomeController(QObject* parent = nullptr);
    ~HomeController() override;

    void onReady() override;

    // Subscribes to LoginSuccess: each one reads the stored token, replaces the top route with
    // "/home" and loads the profile.
    void verifyUserAuthAndGetUserProfile();
    // Loads the profile and everything derived from it. A failed step stops the load; what the
    // earlier steps set stays.
    Q_INVOKABLE void getUserProfile();
    void getUserToken();
    void setUserDetailsToView();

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
    // Clears the token store, runs the start-up bindings again and, 100 ms later, leaves the
    // sign-in screen alone on the top-level navigator.
    Q_INVOKABLE void logOut();
    // Asks the home screen to show the logout dialog.
    Q_INVOKABLE void showLogoutAppDialog();

    // The home screen's nested navigator (id 1): the screen calls attachFrame when it is built
    // and detachFrame when it goes away.
    Q_INVOKABLE void attachFrame();
    Q_INVOKABLE void detachFrame();

    // The welcome video; stores the welcome message and thumbnail.
    void setupVideoPlay();

    const QVariantList& sidebarMenu() const { return m_sidebarMenu; }
    const QVariantList& mobileMenu() const { return m_mobileMenu; }
    bool isJoiningMeeting() const { return m_isJoiningMeeting; }
    const QString& appTileHeadline() const { return m_appTileHeadline; }
    bool isProfileLoading() const { return m_isProfileLoading; }
    const QString& userName() const { return m_userName; }
    bool hasProfile() const { return m_userProfile && m_userProfile->data.has_value(); }
    UserProfilePtr userProfile() const { return m_userProfile; }
    const QString& sessionToken() const { return m_sessionToken; }
    const QString& userToken() const { return m_userToken; }
    const QString& hardwareId() const { return m_hardwareId; }
    const QString& documentsPath() const { return m_documentsPath; }

    QString nameController() const { return m_form.name; }
    QString fatherNameController() const { return m_form.fatherName; }
    QString phoneController() const { return m_form.phone; }
    QString emailController() const { return m_form.email; }
    QString batchController() const { return m_form.batch; }
    QString rollNoController() const { return m_form.rollNo; }
    QString verificationController() const { return m_form.verification; }
    QString addressController() const { return m_form.address; }
    const QString& profileImageName() const { return m_profileImageName; }
    const QUrl& pickedProfileImage() const { return m_pickedProfileImage; }
    void setPickedProfileImage(const QUrl& file);
    QUrl avatarSource() const;
    bool showAvatarLoading() const { return !hasProfile(); }
    QString announcementMarkup() const;
    const QString& welcomeMessage() const { return m_welcomeMessage; }
    const QString& welcomeThumbnail() const { return m_welcomeThumbnail; }
    bool showWelcomeThumbnail() const { return m_showWelcomeThumbnail; }
    QString dynamicOptionsHeading() const;
    QString dynamicOptionsUrl() const;
    bool videoExpansionExpanded() const { return m_videoExpansionExpanded; }
    void setVideoExpansionExpanded(bool expanded);

    const QVariantList& videoCategories() const { return m_videoCategories; }
    bool isVideosLoading() const { return m_isVideosLoading; }
    int loadingCategoryIndex() const { return m_loadingCategoryIndex; }
    const QList<int>& loadedCategoryIndices() const { return m_loadedCategoryIndices; }
    int selectedVideoInfoTab() const { return m_selectedVideoInfoTab; }
    bool isCourseVideoPaused() const { return m_isCourseVideoPaused; }
    const QStringList& videoInfoTabs() const { return m_videoInfoTabs; }

signals:
    void sidebarMenuChanged();
    void mobileMenuChanged();
    void isJoiningMeetingChanged();
    void appTileHeadlineChanged();
    void userNameChanged();
    void pickedProfileImageChanged();
    void avatarSourceChanged();
    void videoExpansionExpandedChanged();
    void videoCategoriesChanged();
    void isVideosLoadingChanged();
    void loadingCategoryIndexChanged();
    void selectedVideoInfoTabChanged();
    void isCourseVideoPausedChanged();
    void logoutDialogRequested();
    // The session ended (logout or the return to sign-in): the players are stopped and unloaded,
    // every poll and session timer stops. Owners of session timers listen to it.
    void sessionEnded();

private:
    struct ProfileForm {
        QString name, fatherName, phone, email, batch, rollNo, verification, address;
    };

    void onEvent(AppEvent::Kind kind);
    void onLoginSuccess();
    void applyProfile(const UserProfilePtr& profile);
    void pausePlayers();
    // Stops everything that belongs to the session and clears its state.
    void endSession();
    void setAppTileHeadlineText(const QString& text);
    void setUserName(const QString& name);
    void setProfileImageName(const QString& name);
    void clearVideoCatalogue();

    QVariantList m_sidebarMenu;
    QVariantList m_mobileMenu;
    bool m_isJoiningMeeting = false;
    ProfileForm m_form;
    bool m_videoExpansionExpanded = false;
    int m_lastPositionSeconds = 0;
    QList<QPair<int, int>> m_watchedSegments;
    QList<bool> m_videoInfoTabFlags{true, false, false};
    QStringList m_videoInfoTabs{QStringLiteral("Description"), QStringLiteral("Notes")};
    int m_selectedVideoInfoTab = 0;
    int m_videoInfoTabIndex = 0;
    bool m_isDownloading = false;
    QString m_appTileHeadline = QStringLiteral("Welcome");
    bool m_isProfileLoading = false;
    UserProfilePtr m_userProfile;
    QString m_userName;
    QString m_sessionToken;
    bool m_showWelcomeThumbnail = true;
    QString m_welcomeThumbnail;
    QString m_meetingLink;
    QString m_welcomeMessage;
    QUrl m_cardFrontImage;
    QUrl m_cardBackImage;
    QUrl m_pickedProfileImage;
    QString m_profileImageName;
    bool m_isVideosLoading = false;
    int m_loadingCategoryIndex = 0;
    QList<int> m_loadedCategoryIndices;
    bool m_isFullScreen = false;
    bool m_isCourseVideoPaused = false;
    QString m_userToken;
    QString m_hardwareId;
    QString m_documentsPath;
    QVariantList m_videoCategories;
    // Bumped when the session ends: a profile answer of an earlier session is dropped.
    quint64 m_sessionGeneration = 0;
    bool m_frameAttached = false;

    // ---- Video playback: the two players, the lecture in the course player, the position
    // sampling and progress reports, full screen and the info tabs
    // (home_controller_playback.cpp)
    Q_PROPERTY(qemi::VideoPlayer* welcomePlayer READ welcomePlayer CONSTANT)
    Q_PROPERTY(qemi::VideoPlayer* coursePlayer READ coursePlayer CONSTANT)
    Q_PROPERTY(
        qemi::VideoController* videoController READ videoController NOTIFY videoControllersChanged)
    Q_PROPERTY(qemi::VideoController* courseVideoController READ courseVideoController NOTIFY
                   videoControllersChanged)
    // The lecture in the course player ({videoId, title, batchId, categoryId, description,
    // videoPath, notes}); empty when none.
    Q_PROPERTY(QVariantMap currentVideo READ currentVideo NOTIFY currentVideoChanged)
    Q_PROPERTY(bool isFullScreen READ isFullScreen NOTIFY isFullScreenChanged)
    Q_PROPERTY(
        QVariantList videoInfoTabFlags READ videoInfoTabFlags NOTIFY selectedVideoInfoTabChanged)

public:
    // Opens the lecture in the course player and starts it, with the session token and a fresh
    // signed nonce as request headers; the lecture already loaded only toggles play/pause.
    Q_INVOKABLE void setCurrentVideo(const QVariantMap& video);
    // Starts the 60-second progress reporter; later calls start nothing more.
    void updateVideoAnalytics();
    // One tick of the 1-second position sampling.
    void sampleCoursePosition();
    Q_INVOKABLE void updateVideoInfoSelection(int index);
    // Whether the video screen shows its info-tab bar.
    Q_INVOKABLE bool showVideoBottomBar() const;
    Q_INVOKABLE void setFullScreen(bool flag);

    VideoPlayer* welcomePlayer() const { return m_welcomePlayer; }
    VideoPlayer* coursePlayer() const { return m_coursePlayer; }
    VideoController* videoController() const { return m_videoController; }
    VideoController* courseVideoController() const { return m_courseVideoController; }
    const QVariantMap& currentVideo() const { return m_currentVideo; }
    bool isFullScreen() const { return m_isFullScreen; }
    QVariantList videoInfoTabFlags() const;
    int lastPositionSeconds() const { return m_lastPositionSeconds; }
    // The segments not yet reported: [{"start", "end"}, ...].
    QVariantList watchedSegments() const;

signals:
    void videoControllersChanged();
    void currentVideoChanged();
    void isFullScreenChanged();

private:
    void createPlayers();
    // onReady's part: the video views, the player listeners and the sampling tick.
    void startPlayback();
    // The session's end: both players unloaded, the lecture and unreported segments gone.
    void stopPlayback();
    void sendProgressReport();
    void setCourseVideoPaused(bool paused);
    void playLectureFromEnvironment();

    VideoPlayer* m_welcomePlayer = nullptr;
    VideoPlayer* m_coursePlayer = nullptr;
    VideoController* m_videoController = nullptr;
    VideoController* m_courseVideoController = nullptr;
    QVariantMap m_currentVideo;
    std::unique_ptr<AppTimer> m_sampleTimer;
    std::unique_ptr<AppTimer> m_reportTimer;
    // ---- end of the playback block

    // ---- Video catalogue, lecture lists, notes download, watermark
    // (home_controller_catalogue.cpp)
    Q_PROPERTY(QString userEmail READ userEmail NOTIFY updated)
    Q_PROPERTY(bool isDownloading READ isDownloading NOTIFY isDownloadingChanged)
    // The running download's share received, 0 to 1; -1 while its size is unknown.
    Q_PROPERTY(double downloadProgress READ downloadProgress NOTIFY downloadProgressChanged)
    // The info tabs of the current lecture and the notes download block.
    Q_PROPERTY(bool showDescriptionTab READ showDescriptionTab NOTIFY lectureInfoChanged)
    Q_PROPERTY(bool showNotesTab READ showNotesTab NOTIFY lectureInfoChanged)
    Q_PROPERTY(bool showNotesDownload READ showNotesDownload NOTIFY lectureInfoChanged)
    Q_PROPERTY(bool showDescription READ showDescription NOTIFY lectureInfoChanged)

public:
    // The categories: appended in the portal's order once the whole answer has parsed.
    // Starts from an empty catalogue.
    void getUserVideoCategories();
    // The lectures of one category, fetched once: nothing is sent when that index has already
    // loaded; a failed fetch is tried again at the next call.
    Q_INVOKABLE void getCategoryWiseVideos(int categoryId, int batchId, int index);
    // Saves the file at url into the Documents folder by the save rule, with progress; the
    // toasts tell when it is complete or has failed. Ignored while a download runs.
    Q_INVOKABLE void downloadFileByUrl(const QString& url);
    // The sidebar's Videos entry opened (fires SetVideo) or closed (fires
    // CollapseExpansionTile).
    Q_INVOKABLE void toggleVideoExpansion(bool expanded);

    QString userEmail() const;
    bool isDownloading() const { return m_isDownloading; }
    double downloadProgress() const { return m_downloadProgress; }
    bool showDescriptionTab() const;
    bool showNotesTab() const;
    bool showNotesDownload() const;
    bool showDescription() const;

signals:
    void isDownloadingChanged();
    void downloadProgressChanged();
    // The current lecture or the selected info tab changed.
    void lectureInfoChanged();

private:
    void setVideosLoading(bool loading);
    void setDownloadState(bool downloading, double progress);
    // The lecture in the course player ({videoId, title, ..., notes}); empty when none.
    QVariantMap currentLecture() const;
    // Connects the lecture-info notifications (from the constructor).
    void setUpCatalogue();
    double m_downloadProgress = 0;
    // Categories whose lecture request is on its way.
    QList<int> m_pendingCategoryIndices;
    // Bumped by each catalogue load: answers of an earlier load are dropped.
    quint64 m_catalogueLoad = 0;
    // ---- end of the catalogue block
};

} // namespace qemi
