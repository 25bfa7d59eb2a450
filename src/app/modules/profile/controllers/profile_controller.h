#pragma once

#include "app/core/controller.h"

#include <QString>
#include <QUrl>
#include <qqmlintegration.h>

namespace qemi {

// The profile page's values: the student's details as read-only fields, the picture on the
// portal, a newly picked picture and the avatar that shows one of them. Filled from the session's
// profile; cleared when the session ends.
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

public:
    explicit ProfileController(QObject* parent = nullptr);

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

signals:
    void pickedProfileImageChanged();
    void avatarSourceChanged();

private:
    struct Form {
        QString name, fatherName, phone, email, batch, rollNo, verification, address;
    };
    void setProfileImageName(const QString& name);
    void endSession();

    Form m_form;
    QString m_profileImageName;
    QUrl m_pickedProfileImage;
};

} // namespace qemi
