#include "home_controller.h"

#include "../../../common/events/event_bus.h"
#include "../../../common/rest/api/profile_api.h"
#include "../../../common/rest/session_events.h"
#include "../../../common/storage/storage.h"
#include "../../../common/util/app_settings.h"
#include "../../../common/util/device_info.h"
#include "../../../common/util/utils.h"
#include "../../../core/navigator.h"
#include "../../../core/timing.h"
#include "../../../data/json_reader.h"
#include "../../../routes/app_routes.h"
#include "../../../routes/initial_bindings.h"
#include "../home_routes.h"
#include "static/sidebar_menu.h"

#include <QLoggingCategory>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcHome, "qemi.home")

namespace qemi {

namespace {

const QString kId = QStringLiteral("id");
const QString kTitle = QStringLiteral("title");
const QString kRoute = QStringLiteral("route");
const QString kSelected = QStringLiteral("isSelected");

} // namespace

HomeController::HomeController(QObject* parent)
    : Controller(parent), m_sidebarMenu(SidebarMenu::sidebarMenuItems()),
      m_mobileMenu(SidebarMenu::mobileMenuItems()) {
    setUpCatalogue();
    createPlayers();
}

HomeController::~HomeController() {
    if (m_frameAttached) {
        HomeRoutes::uninstall();
    }
}

void HomeController::onReady() {
    verifyUserAuthAndGetUserProfile();
    m_documentsPath = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    mainAppEventBus().listen(this, [this](AppEvent::Kind kind) { onEvent(kind); });
    // The return to sign-in ends the session as logout does.
    connect(&SessionEvents::instance(), &SessionEvents::sessionEnded, this,
            &HomeController::endSession);
    // The video views, the player listeners and the 1-second sampling tick.
    startPlayback();
}

void HomeController::verifyUserAuthAndGetUserProfile() {
    mainAppEventBus().listen(this, [this](AppEvent::Kind kind) {
        if (kind == AppEvent::LoginSuccess) {
            onLoginSuccess();
        }
    });
}

void HomeController::onLoginSuccess() {
    try {
        m_sessionToken = Storage::getValue().value_or(QString());
    } catch (const std::exception& e) {
        qCWarning(lcHome) << "the token store cannot be read:" << e.what();
        m_sessionToken.clear();
    }
    Navigator::instance().offNamed(QString::fromLatin1(Routes::home));
    getUserProfile();
}

void HomeController::onEvent(AppEvent::Kind kind) {
    if (kind == AppEvent::SetVideo) {
        updateSidebarMenu(SidebarMenu::videos, m_sidebarMenu.at(SidebarMenu::videos).toMap());
    } else if (kind == AppEvent::SetHome) {
        updateSidebarMenu(SidebarMenu::home, m_sidebarMenu.at(SidebarMenu::home).toMap());
    } else if (kind == AppEvent::CollapseExpansionTile) {
        setVideoExpansionExpanded(false);
    }
}

void HomeController::getUserProfile() {
    m_isProfileLoading = true;
    emit updated();
    bool hasToken = false;
    try {
        hasToken = Storage::getValue().has_value();
    } catch (const std::exception& e) {
        qCWarning(lcHome) << "the token store cannot be read:" << e.what();
    }
    if (!hasToken) {
        // No request goes out without a session.
        qCDebug(lcHome) << "profile not loaded: no session token";
        m_isProfileLoading = false;
        emit updated();
        return;
    }
    const quint64 generation = m_sessionGeneration;
    api::getProfile()->then(this, [this, generation](const ApiResult& result) {
        if (generation != m_sessionGeneration) {
            return; // the session ended while the profile was on its way
        }
        try {
            if (!result.ok()) {
                throw std::runtime_error(result.errorText.toStdString());
            }
            applyProfile(std::make_shared<const UserProfile>(UserProfile::fromJson(result.data)));
        } catch (const std::exception& e) {
            qCWarning(lcHome) << "profile load failed:" << e.what();
            m_isProfileLoading = false;
            emit updated();
        }
    });
}

void HomeController::applyProfile(const UserProfilePtr& profile) {
    m_userProfile = profile;
    if (!profile->data) {
        throw JsonError("the profile has no data block");
    }
    const ProfileData& data = *profile->data;
    setUserName(data.data.name);
    setAppTileHeadlineText(QStringLiteral("Welcome ") + data.data.name + QLatin1Char('!'));
    if (!data.dynamicOptions) {
        throw JsonError("the profile has no dynamic_options");
    }
    QVariantMap discover = m_sidebarMenu.at(SidebarMenu::discover).toMap();
    discover.insert(kTitle, data.dynamicOptions->title);
    m_sidebarMenu[SidebarMenu::discover] = discover;
    emit sidebarMenuChanged();
    getUserToken();
    setUserDetailsToView();
    m_isProfileLoading = false;
    setupVideoPlay();
    emit updated();
    getUserVideoCategories();
}

void HomeController::getUserToken() {
    m_userToken = Utils::getUserToken().value_or(QString());
    try {
        m_hardwareId = DeviceInfo::getHardwareId();
    } catch (const std::exception& e) {
        qCWarning(lcHome) << "the device identity cannot be read:" << e.what();
    }
}

void HomeController::setUserDetailsToView() {
    if (!hasProfile()) {
        return;
    }
    const UserData& user = m_userProfile->data->data;
    QStringList batches;
    for (const Batch& b : user.batch) {
        batches.append(b.title);
    }
    m_form =
        ProfileForm{user.name,
                    user.fatherName,
                    user.phone,
                    user.email,
                    batches.join(QStringLiteral(", ")),
                    user.rollNo,
                    user.verify == 1 ? QStringLiteral("Verified") : QStringLiteral("UnVerified"),
                    user.address};
    setProfileImageName(user.profileImage);
}

void HomeController::clearVideoCatalogue() {
    if (!m_videoCategories.isEmpty()) {
        m_videoCategories.clear();
        emit videoCategoriesChanged();
    }
    m_loadedCategoryIndices.clear();
    if (m_isVideosLoading) {
        m_isVideosLoading = false;
        emit isVideosLoadingChanged();
    }
    if (m_loadingCategoryIndex != 0) {
        m_loadingCategoryIndex = 0;
        emit loadingCategoryIndexChanged();
    }
}

void HomeController::updateSidebarMenu(int index, const QVariantMap& item) {
    if (item.value(kId).toInt() == SidebarMenu::logout) {
        showLogoutAppDialog();
        return;
    }
    pausePlayers();
    mainAppEventBus().fire(AppEvent::StopFetchingQuiz);
    mainAppEventBus().fire(AppEvent::StopFetchingAssignment);
    if (index == SidebarMenu::quiz) {
        mainAppEventBus().fire(AppEvent::StartFetchingQuiz);
    } else if (index == SidebarMenu::assignment) {
        mainAppEventBus().fire(AppEvent::StartFetchingAssignment);
    }
    navigate(item);
    for (qsizetype i = 0; i < m_sidebarMenu.size(); ++i) {
        QVariantMap entry = m_sidebarMenu.at(i).toMap();
        entry.insert(kSelected, i == index);
        m_sidebarMenu[i] = entry;
    }
    emit sidebarMenuChanged();
    mainAppEventBus().fire(AppEvent::CloseDrawer);
}

void HomeController::navigate(const QVariantMap& item) {
    const int id = item.value(kId).toInt();
    const QVariantMap current = findMenuItemByIsSelected();
    const QVariantMap target = findMenuItemById(id);
    emit updated();
    if (current.value(kRoute) != target.value(kRoute)) {
        Navigator::instance().toNamed(item.value(kRoute).toString(), HomeRoutes::navigatorId);
    }
    if (id != SidebarMenu::videos) {
        setVideoExpansionExpanded(false);
    }
    setAppTileHeadline(item);
}

void HomeController::setAppTileHeadline(const QVariantMap& item) {
    if (item.value(kId).toInt() == SidebarMenu::home) {
        setAppTileHeadlineText(QStringLiteral("Welcome  ") + m_userName + QLatin1Char('!'));
    } else {
        setAppTileHeadlineText(item.value(QStringLiteral("heading")).toString());
    }
}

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
    endSession();
    try {
        Storage::clearStorage();
    } catch (const std::exception& e) {
        qCWarning(lcHome) << "the token store cannot be cleared:" << e.what();
    }
    Timing::current().singleShot(100, this, [] {
        Navigator::instance().offAllNamed(QString::fromLatin1(Routes::loginView));
    });
    InitialBindings::dependencies();
}

void HomeController::showLogoutAppDialog() {
    emit logoutDialogRequested();
}

void HomeController::attachFrame() {
    HomeRoutes::install();
    m_frameAttached = true;
    Navigator::instance().offAllNamed(QString::fromLatin1(Routes::homeSubView),
                                      HomeRoutes::navigatorId);
}

void HomeController::detachFrame() {
    if (m_frameAttached) {
        m_frameAttached = false;
        HomeRoutes::uninstall();
    }
}

void HomeController::endSession() {
    ++m_sessionGeneration;
    pausePlayers();
    stopPlayback();
    emit sessionEnded();
    mainAppEventBus().fire(AppEvent::StopFetchingQuiz);
    mainAppEventBus().fire(AppEvent::StopFetchingAssignment);

    m_userProfile.reset();
    m_isProfileLoading = false;
    m_sessionToken.clear();
    m_userToken.clear();
    m_hardwareId.clear();
    m_form = {};
    m_welcomeMessage.clear();
    m_welcomeThumbnail.clear();
    m_showWelcomeThumbnail = true;
    m_meetingLink.clear();
    m_cardFrontImage.clear();
    m_cardBackImage.clear();
    m_lastPositionSeconds = 0;
    m_watchedSegments.clear();
    setPickedProfileImage({});
    setProfileImageName({});
    setUserName({});
    setAppTileHeadlineText(QStringLiteral("Welcome"));
    clearVideoCatalogue();
    setVideoExpansionExpanded(false);
    if (m_isJoiningMeeting) {
        m_isJoiningMeeting = false;
        emit isJoiningMeetingChanged();
    }
    // The next student starts on Home, under the portal's own Discover title.
    m_sidebarMenu = SidebarMenu::sidebarMenuItems();
    m_mobileMenu = SidebarMenu::mobileMenuItems();
    emit sidebarMenuChanged();
    emit mobileMenuChanged();
    emit updated();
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

void HomeController::setProfileImageName(const QString& name) {
    if (m_profileImageName != name) {
        m_profileImageName = name;
        emit avatarSourceChanged();
    }
}

void HomeController::setPickedProfileImage(const QUrl& file) {
    if (m_pickedProfileImage != file) {
        m_pickedProfileImage = file;
        emit pickedProfileImageChanged();
        emit avatarSourceChanged();
    }
}

QUrl HomeController::avatarSource() const {
    if (!m_pickedProfileImage.isEmpty()) {
        return m_pickedProfileImage;
    }
    if (m_profileImageName.size() < 2) {
        return QUrl(QStringLiteral("qrc:/assets/images/profile_placeholder.jpg"));
    }
    return QUrl(AppSettings::instance().portalAddress(QStringLiteral("/uploads/profileimage/") +
                                                      m_profileImageName));
}

QString HomeController::announcementMarkup() const {
    if (!hasProfile() || m_userProfile->data->announcementStripe.isEmpty()) {
        return {};
    }
    return Utils::addSpacesToLastElement(m_userProfile->data->announcementStripe);
}

QString HomeController::dynamicOptionsHeading() const {
    if (!hasProfile() || !m_userProfile->data->dynamicOptions) {
        return {};
    }
    return m_userProfile->data->dynamicOptions->secondaryTitle;
}

QString HomeController::dynamicOptionsUrl() const {
    if (!hasProfile() || !m_userProfile->data->dynamicOptions) {
        return {};
    }
    return m_userProfile->data->dynamicOptions->url;
}

void HomeController::setVideoExpansionExpanded(bool expanded) {
    if (m_videoExpansionExpanded != expanded) {
        m_videoExpansionExpanded = expanded;
        emit videoExpansionExpandedChanged();
    }
}

} // namespace qemi
