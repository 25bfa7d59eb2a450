#pragma once

#include "app/common/rest/dio_reply.h"
#include "app/core/controller.h"

#include <QPointer>
#include <QString>
#include <QUrl>
#include <qqmlintegration.h>

namespace qemi {

// The profile page's values: the student's details as read-only fields, the picture on the
// portal, a newly picked picture and the avatar that shows one of them. Filled from the session's
// profile; cleared when the session ends.
//
// The page's operations: a new profile picture is picked, shown at once and uploaded (one upload
// at a time; the picture stays shown whatever the outcome); the identity card's front and back
// pictures are picked and kept for the session (nothing sends them).
class ProfileController : public qemi::Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("found through the registry")
    Q_PROPERTY(QString nameController READ nameController NOTIFY updated)
    Q_PROPERTY(QString fatherNameController READ fatherNameController NOTIFY updated)
    Q_PROPERTY(QString phoneController READ phoneController NOTIFY updated)
    Q_PROPERTY(QString emailController READ emailController NOTIFY updated)
    Q_PROPERTY(QString batchController READ batchController NOTIFY updated)
    Q_PROPERTY(QString rollNoController READ rollNoController NOTIFY updated)
    Q_PROPERTY(QString verificationController READ verificationController NOTIFY updated)
    Q_PROPERTY(QString addressController READ addressController NOTIFY updated)
    Q_PROPERTY(QString profileImageName READ profileImageName NOTIFY avatarSourceChanged)
    Q_PROPERTY(QUrl pickedProfileImage READ pickedProfileImage NOTIFY pickedProfileImageChanged)
    // The avatar: the picked picture, the placeholder or the portal's picture.
    Q_PROPERTY(QUrl avatarSource READ avatarSource NOTIFY avatarSourceChanged)
    // The identity card's pictures (empty until chosen) and whether both are.
    Q_PROPERTY(QString cardFrontImage READ cardFrontImage NOTIFY updated)
    Q_PROPERTY(QString cardBackImage READ cardBackImage NOTIFY updated)
    Q_PROPERTY(bool hasCardImages READ hasCardImages NOTIFY updated)
    Q_PROPERTY(bool isUploadingProfileImage READ isUploadingProfileImage NOTIFY
                   isUploadingProfileImageChanged)

public:
    explicit ProfileController(QObject* parent = nullptr);
    ~ProfileController() override;

    // The image picker; the chosen picture shows at once and is uploaded as the profile picture
    // ("profile_image" only). A cancel sends nothing; nothing is picked while an upload runs.
    Q_INVOKABLE void pickUserProfileImage();
    // The image picker for the card's front (true) or back (false) side.
    Q_INVOKABLE void pickImage(bool frontSide);
    // The card pictures' "Save": the portal offers nothing to receive them, so they stay on this
    // computer for the session; an info toast says so.
    Q_INVOKABLE void saveCardImages();

    // Copies the session's profile into the read-only fields and the picture's name.
    void setUserDetailsToView();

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
    const QString& cardFrontImage() const { return m_cardFrontImage; }
    const QString& cardBackImage() const { return m_cardBackImage; }
    bool hasCardImages() const { return !m_cardFrontImage.isEmpty() && !m_cardBackImage.isEmpty(); }
    bool isUploadingProfileImage() const { return m_upload != nullptr; }

signals:
    void pickedProfileImageChanged();
    void avatarSourceChanged();
    void isUploadingProfileImageChanged();
    // The profile picture's upload ended (ok: the portal took it).
    void profileImageUploaded(bool ok);

private:
    struct Form {
        QString name, fatherName, phone, email, batch, rollNo, verification, address;
    };
    void setProfileImageName(const QString& name);
    void endSession();
    void uploadProfileImage(const QString& file);

    Form m_form;
    QString m_profileImageName;
    QUrl m_pickedProfileImage;
    QString m_cardFrontImage;
    QString m_cardBackImage;
    QPointer<DioReply> m_upload;
    // An answer on its way when the session ended is dropped.
    quint64 m_generation = 0;
};

} // namespace qemi
