#include "app/modules/profile/controllers/profile_controller.h"

#include "app/common/session/session.h"
#include "app/common/util/app_settings.h"

#include <QStringList>

namespace qemi {

ProfileController::ProfileController(QObject* parent) : Controller(parent) {
    connect(&Session::instance(), &Session::ended, this, &ProfileController::endSession);
}

void ProfileController::setUserDetailsToView() {
    const ProfileData* profile = Session::instance().profileData();
    if (!profile) {
        return;
    }
    const UserData& user = profile->data;
    QStringList batches;
    for (const Batch& b : user.batch) {
        batches.append(b.title);
    }
    m_form = Form{user.name,
                  user.fatherName,
                  user.phone,
                  user.email,
                  batches.join(QStringLiteral(", ")),
                  user.rollNo,
                  user.verify == 1 ? QStringLiteral("Verified") : QStringLiteral("UnVerified"),
                  user.address};
    setProfileImageName(user.profileImage);
    emit updated();
}

void ProfileController::setProfileImageName(const QString& name) {
    if (m_profileImageName != name) {
        m_profileImageName = name;
        emit avatarSourceChanged();
    }
}

void ProfileController::setPickedProfileImage(const QUrl& file) {
    if (m_pickedProfileImage != file) {
        m_pickedProfileImage = file;
        emit pickedProfileImageChanged();
        emit avatarSourceChanged();
    }
}

QUrl ProfileController::avatarSource() const {
    if (!m_pickedProfileImage.isEmpty()) {
        return m_pickedProfileImage;
    }
    if (m_profileImageName.size() < 2) {
        return QUrl(QStringLiteral("qrc:/assets/images/profile_placeholder.jpg"));
    }
    return QUrl(AppSettings::instance().portalAddress(QStringLiteral("/uploads/profileimage/") +
                                                      m_profileImageName));
}

void ProfileController::endSession() {
    m_form = {};
    setPickedProfileImage({});
    setProfileImageName({});
    emit updated();
}

} // namespace qemi
