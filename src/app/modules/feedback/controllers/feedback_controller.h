#pragma once

#include "app/common/rest/dio_reply.h"
#include "app/common/rest/request_body.h"
#include "app/core/controller.h"

#include <QPointer>
#include <QString>
#include <qqmlintegration.h>

namespace qemi {

// The feedback form: the student's name, father's name and e-mail (from the profile, read-only),
// the phone number and the message (typed), one attached file, the error under each field, and
// sending it all to the portal.
//
// The message is cleared only once the portal has accepted the feedback, so a failed send keeps
// what the student wrote; the phone field stays editable so a refused number can be corrected.
// Nothing is sent twice while a submission is on its way, nor for a student without a batch
// (who is told so).
class FeedbackController : public qemi::Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("found through the registry")
    Q_PROPERTY(QString nameController READ nameController NOTIFY updated)
    Q_PROPERTY(QString fatherNameController READ fatherNameController NOTIFY updated)
    Q_PROPERTY(QString emailController READ emailController NOTIFY updated)
    Q_PROPERTY(QString phoneController READ phoneController WRITE setPhoneController NOTIFY
                   phoneControllerChanged)
    Q_PROPERTY(QString messageController READ messageController WRITE setMessageController NOTIFY
                   messageControllerChanged)
    Q_PROPERTY(QString nameError READ nameError NOTIFY updated)
    Q_PROPERTY(QString fatherNameError READ fatherNameError NOTIFY updated)
    Q_PROPERTY(QString emailError READ emailError NOTIFY updated)
    Q_PROPERTY(QString phoneError READ phoneError NOTIFY updated)
    // The chosen file's path (empty: none) and whether one is attached.
    Q_PROPERTY(QString attachment READ attachment NOTIFY updated)
    Q_PROPERTY(bool hasAttachment READ hasAttachment NOTIFY updated)
    Q_PROPERTY(bool isSubmitting READ isSubmitting NOTIFY updated)

public:
    explicit FeedbackController(QObject* parent = nullptr);
    ~FeedbackController() override;

    // Fills the name, father's name and e-mail from the session's profile.
    void onReady() override;

    // The platform's file dialog for one file of any type; a cancel keeps an earlier choice.
    Q_INVOKABLE void pickFiles();
    // Checks the form; when it is complete, sends it (postFeedback) without waiting.
    Q_INVOKABLE void submitFeedback();
    // Sends the fields and the file to the portal; submitted(ok) tells the outcome. Nothing is
    // sent while another submission is on its way.
    void postFeedback(const QString& file, const FormFields& fields);

    const QString& nameController() const { return m_name; }
    const QString& fatherNameController() const { return m_fatherName; }
    const QString& emailController() const { return m_email; }
    const QString& phoneController() const { return m_phone; }
    void setPhoneController(const QString& text);
    const QString& messageController() const { return m_message; }
    void setMessageController(const QString& text);
    const QString& nameError() const { return m_nameError; }
    const QString& fatherNameError() const { return m_fatherNameError; }
    const QString& emailError() const { return m_emailError; }
    const QString& phoneError() const { return m_phoneError; }
    const QString& attachment() const { return m_attachment; }
    bool hasAttachment() const { return !m_attachment.isEmpty(); }
    bool isSubmitting() const { return m_isSubmitting; }

    // The error under the phone field for that text ("" when it is accepted).
    static QString phoneErrorFor(const QString& phone);

signals:
    void phoneControllerChanged();
    void messageControllerChanged();
    void submitted(bool ok);

private:
    void fillFromProfile();
    void endSession();

    QString m_name, m_fatherName, m_email, m_phone, m_message;
    QString m_nameError, m_fatherNameError, m_emailError, m_phoneError;
    QString m_attachment;
    bool m_isSubmitting = false;
    QPointer<DioReply> m_reply;
    // Answers that were on their way when the session ended are dropped.
    quint64 m_generation = 0;
};

} // namespace qemi
