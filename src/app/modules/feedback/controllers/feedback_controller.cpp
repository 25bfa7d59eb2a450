/*
 * Keeps the feedback form's state, checks it and posts it with one attached file. Name, father's
 * name and e-mail are copied from the session's profile, while phone and message come in through
 * their setters. submitFeedback() refreshes the field errors first and then stops at a bad field,
 * a missing attachment, a running submission or a missing batch; otherwise postFeedback() starts
 * the request. Ending the session raises m_generation, which makes a late reply recognisable as
 * stale.
 */
#include "app/modules/feedback/controllers/feedback_controller.h"

#include "app/common/rest/api/feedback_api.h"
#include "app/common/rest/dio_reply.h"
#include "app/common/session/session.h"
#include "app/common/util/validators.h"
#include "app/modules/feedback/controllers/feedback_logging.h"
#include "app/modules/widgets/toast_model.h"
#include "app/platform/file_picker.h"

namespace qemi {

namespace {

const QString kEmpty = QStringLiteral("Field can't be empty.");
const QString kBadPhone = QStringLiteral("Please enter a valid Mobile Number.");
const QString kNoFile =
    QStringLiteral("Please share bit more about your experience, including Files and message");
const QString kNoBatch = QStringLiteral("Feedback cannot be sent for an account without a batch.");
const QString kFailed = QStringLiteral("Something went wrong, Please try again later.");
const QString kThanks =
    QStringLiteral("Thank you for your feedback, We will respond to you shortly.");

constexpr qsizetype kShortestPhone = 8;

} // namespace

FeedbackController::FeedbackController(QObject* parent) : Controller(parent) {
    connect(&Session::instance(), &Session::ended, this, &FeedbackController::endSession);
    // A student who signs in again (or whose profile is fetched afresh) sees their own details.
    connect(&Session::instance(), &Session::profileChanged, this,
            &FeedbackController::fillFromProfile);
}

FeedbackController::~FeedbackController() {
    if (m_reply) {
        m_reply->abort();
    }
}

void FeedbackController::onReady() {
    fillFromProfile();
}

void FeedbackController::fillFromProfile() {
    const ProfileData* profile = Session::instance().profileData();
    // Without a profile the details already shown are left as they are.
    if (!profile) {
        return;
    }
    m_name = profile->data.name;
    m_fatherName = profile->data.fatherName;
    m_email = profile->data.email;
    emit updated();
}

void FeedbackController::setPhoneController(const QString& text) {
    // Signalling only on a real change keeps a two-way binding with the text field from going
    // round in circles.
    if (m_phone != text) {
        m_phone = text;
        emit phoneControllerChanged();
    }
}

void FeedbackController::setMessageController(const QString& text) {
    if (m_message != text) {
        m_message = text;
        emit messageControllerChanged();
    }
}

// Only the length is checked: "1234567" is refused with seven characters and "12345678" is
// accepted.
QString FeedbackController::phoneErrorFor(const QString& phone) {
    if (phone.isEmpty()) {
        return kEmpty;
    }
    return phone.size() < kShortestPhone ? kBadPhone : QString();
}

void FeedbackController::pickFiles() {
    FilePicker::instance().pick(FilePicker::Purpose::FeedbackAttachment,
                                QStringLiteral("Choose the file to attach"), this,
                                [this](const std::optional<QString>& path) {
                                    if (path) {
                                        m_attachment = *path;
                                        emit updated();
                                    }
                                });
}

void FeedbackController::submitFeedback() {
    // The errors are all worked out before any return, so the page can show every problem after
    // one attempt.
    m_nameError = m_name.isEmpty() ? kEmpty : QString();
    m_fatherNameError = m_fatherName.isEmpty() ? kEmpty : QString();
    // validateEmail() gives no value for an accepted address, which becomes the empty string that
    // means "no error" here.
    m_emailError = Validators::validateEmail(m_email).value_or(QString());
    m_phoneError = phoneErrorFor(m_phone);
    if (!hasAttachment()) {
        showNotification(ToastModel::Error, kNoFile);
    }
    const bool valid = m_nameError.isEmpty() && m_fatherNameError.isEmpty() &&
                       m_emailError.isEmpty() && m_phoneError.isEmpty();
    emit updated();
    if (!valid || !hasAttachment()) {
        return;
    }
    if (m_isSubmitting) {
        qCInfo(lcFeedback) << "a feedback is still on its way; nothing is sent";
        return;
    }
    const ProfileData* profile = Session::instance().profileData();
    if (!profile || profile->data.batch.isEmpty()) {
        qCInfo(lcFeedback) << "the student has no batch; nothing is sent";
        // A missing profile gets the general failure text; the batch message is kept for a profile
        // that is there but lists no batch.
        showNotification(ToastModel::Error, profile ? kNoBatch : kFailed);
        return;
    }
    postFeedback(m_attachment,
                 {{QStringLiteral("batch_id"), QString::number(profile->data.batch.first().id)},
                  {QStringLiteral("feedback_message"), m_message}});
}

void FeedbackController::postFeedback(const QString& file, const FormFields& fields) {
    if (m_isSubmitting) {
        return;
    }
    m_isSubmitting = true;
    emit updated();
    QString sentMessage;
    for (const auto& [key, value] : fields) {
        if (key == QLatin1String("feedback_message")) {
            sentMessage = value.toString();
        }
    }
    // If this is 3 when the session ends, endSession() makes the member 4, and the reply, still
    // holding 3, returns before it touches the next student's form.
    const quint64 generation = m_generation;
    m_reply = api::submitFeedback(file, fields);
    m_reply->then(this, [this, generation, sentMessage](const ApiResult& result) {
        if (generation != m_generation) {
            return;
        }
        // The submission is over before the signals below go out, so a listener that reacts by
        // sending again is not turned away.
        m_reply = nullptr;
        m_isSubmitting = false;
        const bool ok = result.uploadStatus() != 400;
        if (ok) {
            // The portal has the message: it goes, unless the student wrote on meanwhile.
            if (m_message == sentMessage) {
                setMessageController(QString());
            }
            showNotification(ToastModel::Success, kThanks);
        } else {
            qCDebug(lcFeedback) << "the feedback was not sent:" << result.errorText;
            showNotification(ToastModel::Error, kFailed);
        }
        emit updated();
        emit submitted(ok);
    });
}

void FeedbackController::endSession() {
    // Raised before abort(), so a callback run by the abort already counts as stale and shows no
    // failure message.
    ++m_generation;
    if (m_reply) {
        m_reply->abort();
        m_reply = nullptr;
    }
    // The stale reply returns before resetting this flag; left set, it would block every later
    // submission.
    m_isSubmitting = false;
    m_name.clear();
    m_fatherName.clear();
    m_email.clear();
    m_nameError.clear();
    m_fatherNameError.clear();
    m_emailError.clear();
    m_phoneError.clear();
    m_attachment.clear();
    // Phone and message have signals of their own, so they are cleared through their setters and
    // not announced by updated().
    setPhoneController(QString());
    setMessageController(QString());
    emit updated();
}

} // namespace qemi
