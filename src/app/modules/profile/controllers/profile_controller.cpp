/*
 * Keeps the profile page's state between the session, the file picker and the portal. The
 * session's profile is copied into the form on request, while a picked profile picture is shown
 * first and then uploaded through the single reply held in m_upload. That pointer doubles as the
 * busy flag, and the generation counter ties an answer to the session that asked for it. When the
 * session ends, endSession aborts the upload and empties the form and the pictures.
 */
#include "app/modules/profile/controllers/profile_controller.h"

#include "app/common/rest/api/profile_api.h"
#include "app/common/rest/dio_reply.h"
#include "app/common/session/session.h"
#include "app/common/util/app_settings.h"
#include "app/modules/profile/controllers/profile_logging.h"
#include "app/modules/widgets/toast_model.h"
#include "app/platform/file_picker.h"

#include <QLoggingCategory>

#include <QStringList>

namespace qemi {

namespace {

const QString kUpdated = QStringLiteral("Your profile image has been updated!");
const QString kCardImagesKept =
    QStringLiteral("Your card pictures stay on this computer until you sign out.");
const QString kFailed = QStringLiteral("Something went wrong, Please try again later!");

} // namespace

ProfileController::ProfileController(QObject* parent) : Controller(parent) {
    connect(&Session::instance(), &Session::ended, this, &ProfileController::endSession);
}

ProfileController::~ProfileController() {
    if (m_upload) {
        m_upload->abort();
    }
}

void ProfileController::pickUserProfileImage() {
    if (m_upload) {
        qCInfo(lcProfile) << "the profile picture's upload is still on its way";
        return;
    }
    FilePicker::instance().pickImage(QStringLiteral("Choose your profile picture"), this,
                                     [this](const std::optional<QString>& path) {
                                         // The busy check is repeated because the choice arrives
                                         // in a callback: an upload may have begun since the
                                         // picker opened. Without it, a second upload would
                                         // overwrite m_upload.
                                         if (path && !m_upload) {
                                             setPickedProfileImage(QUrl::fromLocalFile(*path));
                                             uploadProfileImage(*path);
                                         }
                                     });
}

void ProfileController::uploadProfileImage(const QString& file) {
    const quint64 generation = m_generation;
    m_upload = api::uploadProfileImage(file);
    emit isUploadingProfileImageChanged();
    m_upload->then(this, [this, generation](const ApiResult& result) {
        // An answer from before endSession carries an older number; it must not touch m_upload,
        // which may by then belong to a newer upload.
        if (generation != m_generation) {
            return;
        }
        // Cleared before the signal, so that listeners reading isUploadingProfileImage already get
        // false.
        m_upload = nullptr;
        emit isUploadingProfileImageChanged();
        const bool ok = result.uploadStatus() != 400;
        if (ok) {
            showNotification(ToastModel::Success, kUpdated);
        } else {
            qCDebug(lcProfile) << "the profile picture was not uploaded:" << result.errorText;
            showNotification(ToastModel::Error, kFailed);
        }
        emit profileImageUploaded(ok);
    });
}

void ProfileController::saveCardImages() {
    if (hasCardImages()) {
        showNotification(ToastModel::Info, kCardImagesKept);
    }
}

void ProfileController::pickImage(bool frontSide) {
    const QString title = frontSide ? QStringLiteral("Choose the card's front side")
                                    : QStringLiteral("Choose the card's back side");
    FilePicker::instance().pickImage(title, this,
                                     [this, frontSide](const std::optional<QString>& path) {
                                         // A cancelled picker leaves the side's earlier picture in
                                         // place.
                                         if (!path) {
                                             return;
                                         }
                                         (frontSide ? m_cardFrontImage : m_cardBackImage) = *path;
                                         emit updated();
                                     });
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
    // The values follow the declaration order of Form. All its members are strings, so a swapped
    // pair would still compile and show under the wrong label. Batches titled A and B read "A, B";
    // a verify value other than 1 reads "UnVerified".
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
        // avatarSource is derived from the picked picture, so its own signal has to follow too.
        emit avatarSourceChanged();
    }
}

QUrl ProfileController::avatarSource() const {
    if (!m_pickedProfileImage.isEmpty()) {
        return m_pickedProfileImage;
    }
    // A name of fewer than two characters counts as no picture: "" and "0" give the placeholder,
    // while "a.jpg" is appended to the portal's upload path.
    if (m_profileImageName.size() < 2) {
        return QUrl(QStringLiteral("qrc:/assets/images/profile_placeholder.jpg"));
    }
    return QUrl(AppSettings::instance().portalAddress(QStringLiteral("/uploads/profileimage/") +
                                                      m_profileImageName));
}

void ProfileController::endSession() {
    // Raised before the abort, so that a callback the abort might trigger already finds its number
    // outdated and shows no toast.
    ++m_generation;
    if (m_upload) {
        m_upload->abort();
        m_upload = nullptr;
        emit isUploadingProfileImageChanged();
    }
    m_cardFrontImage.clear();
    m_cardBackImage.clear();
    m_form = {};
    setPickedProfileImage({});
    setProfileImageName({});
    emit updated();
}

} // namespace qemi
