/*
 * Fills in and submits the feedback form against a local portal, then checks both ends: the
 * errors, toasts and fields left in the controller, and the requests the portal recorded. A test
 * calls signIn() first, since that finds the controller and waits for the profile to fill the
 * read-only fields; it then attaches a file, sets phone and message, and submits. The portal
 * starts listening once and serves all the tests, while init() and cleanup() start and reset the
 * app around each one. Faults set on a portal path alter its reply, delay it or make it fail.
 */
#include "app/common/session/session.h"
#include "app/modules/feedback/bindings/feedback_binding.h"
#include "app/modules/feedback/controllers/feedback_controller.h"
#include "app/platform/file_picker.h"
#include "home_fixture.h"
#include "local_portal_seed.h"
#include "test_files.h"
#include "test_waits.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace qemi;
using qemi::test::toastTitles;

// Lets a Fault travel in a QVariant, which addColumn and QFETCH need. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(Fault)

namespace {

// Toasts and field errors are compared word for word, so a change of wording in the form must be
// made here too.
const QString kEmpty = "Field can't be empty.";
const QString kBadPhone = "Please enter a valid Mobile Number.";
const QString kNoFile = "Please share bit more about your experience, including Files and message";
const QString kFailed = "Something went wrong, Please try again later.";
const QString kThanks = "Thank you for your feedback, We will respond to you shortly.";
const QString kNoBatch = "Feedback cannot be sent for an account without a batch.";

} // namespace

// The feedback form against the local portal: its checks, what the portal receives, and what
// stays when a send fails.
class TestFeedbackController : public QObject {
    Q_OBJECT

    LocalPortal m_portal;
    HomeController* m_home = nullptr;
    // Looked up in the registry by signIn() and not deleted here. It is null from init() until
    // then, so a test must sign in before it touches the form.
    FeedbackController* m_controller = nullptr;
    // One folder for the whole run, removed with its contents when the test object is destroyed.
    // Tests that reuse a name such as notes.txt write to the same path.
    QTemporaryDir m_files;

    // The student signs in with a profile changed at the given paths and opens the form.
    void signIn(const QJsonObject& profileChanges = {}) {
        if (!profileChanges.isEmpty()) {
            Fault fault;
            for (auto it = profileChanges.begin(); it != profileChanges.end(); ++it) {
                // Keys are relative to the student record inside the reply, so "email" becomes
                // "data.data.email".
                fault.setValues.append({"data.data." + it.key(), it.value()});
            }
            // Must come before the sign-in below, so that the changed record is the one the
            // session receives.
            m_portal.setFault("/api/profile", fault);
        }
        QVERIFY(test::signIn(m_portal));
        FeedbackBinding::dependencies();
        m_controller = Registry::instance().find<FeedbackController>();
        QVERIFY(m_controller);
        // The form is filled from the profile, so the test waits for the e-mail to match before it
        // goes on; submitting earlier could fail on fields not yet filled.
        QTRY_COMPARE(m_controller->emailController(),
                     Session::instance().profileData()->data.email);
    }
    QString writeFile(const QString& name, const QByteArray& bytes) {
        return test::writeFile(m_files.filePath(name), bytes);
    }
    // Stands in for the student's choice in the file dialog; std::nullopt means the dialog was
    // cancelled. The answer is removed afterwards, so a later pick cannot reuse it by accident.
    void attach(const std::optional<QString>& path) {
        FilePicker::instance().setAutomaticAnswer([path] { return path; });
        m_controller->pickFiles();
        // Gives an answer delivered through the event loop the chance to arrive before the caller
        // looks at the attachment.
        QCoreApplication::processEvents();
        FilePicker::instance().setAutomaticAnswer({});
    }
    int sent() const { return static_cast<int>(m_portal.requests("/api/feedback/submit").size()); }
    // Submits and, when it goes out, waits for its outcome.
    void submitAndSettle() {
        // Attached before the submit, so an outcome that comes quickly is not missed.
        QSignalSpy submitted(m_controller, &FeedbackController::submitted);
        m_controller->submitFeedback();
        // A form refused by its checks never starts sending, and waiting for it would only time
        // out. A failed send does get here, so the signal has to report failures as well as
        // successes.
        if (m_controller->isSubmitting()) {
            QTRY_COMPARE(submitted.size(), 1);
        }
    }

private slots:
    void initTestCase() { QVERIFY(m_portal.listen()); }
    void init() {
        m_home = test::startHome(m_portal);
        m_controller = nullptr;
    }
    void cleanup() {
        // Runs after a failed test too, so no picker answer or session leaks into the next one.
        FilePicker::instance().setAutomaticAnswer({});
        test::resetAppState();
    }
    void cleanupTestCase() { test::resetAppState(); }

    void readOnlyFieldsComeFromTheProfile() {
        signIn();
        QCOMPARE(m_controller->nameController(), QString(PortalSeed::studentName));
        QCOMPARE(m_controller->emailController(), QString(PortalSeed::studentEmail));
        QVERIFY(!m_controller->fatherNameController().isEmpty());
        QVERIFY(m_controller->phoneController().isEmpty());
        QVERIFY(m_controller->messageController().isEmpty());
        // The next student starts with an empty form.
        m_controller->setPhoneController("0300 1234567");
        // The same controller is read after the session ends: it empties its fields in place
        // instead of being replaced.
        Session::instance().end();
        QVERIFY(m_controller->nameController().isEmpty());
        QVERIFY(m_controller->phoneController().isEmpty());
    }

    void validation_data() {
        QTest::addColumn<QJsonObject>("profile"); // changes to the student record
        QTest::addColumn<QString>("phone");
        QTest::addColumn<bool>("attached");
        // The order must match the list that validation() builds from the controller.
        QTest::addColumn<QStringList>("errors"); // name, father's name, e-mail, phone
        QTest::addColumn<bool>("noFileToast");
        QTest::addColumn<bool>("sends");
        const QJsonObject none;
        QTest::newRow("seven digits refused")
            << none << "1234567" << true << QStringList{"", "", "", kBadPhone} << false << false;
        // With the row above, this fixes the lower limit: seven characters are refused and eight
        // pass.
        QTest::newRow("eight digits accepted")
            << none << "12345678" << true << QStringList{"", "", "", ""} << false << true;
        // Length alone decides here; the characters need not be digits.
        QTest::newRow("eight letters accepted")
            << none << "abcdefgh" << true << QStringList{"", "", "", ""} << false << true;
        QTest::newRow("empty phone")
            << none << "" << true << QStringList{"", "", "", kEmpty} << false << false;
        // An empty string and a JSON null in the profile both count as an empty field.
        QTest::newRow("empty name and father's name")
            << QJsonObject{{"name", ""}, {"father_name", QJsonValue::Null}} << "12345678" << true
            << QStringList{kEmpty, kEmpty, "", ""} << false << false;
        QTest::newRow("empty e-mail")
            << QJsonObject{{"email", ""}} << "12345678" << true
            << QStringList{"", "", "Email can't be empty.", ""} << false << false;
        // The address has an @ but no dot in its domain, and that is enough to refuse it.
        QTest::newRow("invalid e-mail")
            << QJsonObject{{"email", "ayesha@localhost"}} << "12345678" << true
            << QStringList{"", "", "Please enter a valid email.", ""} << false << false;
        QTest::newRow("no file: the toast, no field error")
            << none << "12345678" << false << QStringList{"", "", "", ""} << true << false;
        // The checks do not stop at the first failure: the phone error and the toast appear
        // together.
        QTest::newRow("invalid phone and no file: both")
            << none << "123" << false << QStringList{"", "", "", kBadPhone} << true << false;
    }
    void validation() {
        QFETCH(QJsonObject, profile);
        QFETCH(QString, phone);
        QFETCH(bool, attached);
        QFETCH(QStringList, errors);
        QFETCH(bool, noFileToast);
        QFETCH(bool, sends);
        signIn(profile);
        m_controller->setPhoneController(phone);
        if (attached) {
            attach(writeFile("notes.txt", "hello"));
        }
        submitAndSettle();
        // The extra parentheses keep the commas inside the braces from being read as separate
        // macro arguments.
        QCOMPARE((QStringList{m_controller->nameError(), m_controller->fatherNameError(),
                              m_controller->emailError(), m_controller->phoneError()}),
                 errors);
        // Looks for this one toast instead of comparing the whole list, because an accepted row
        // raises the thank-you toast.
        QCOMPARE(toastTitles().contains(kNoFile), noFileToast);
        // Without this wait, a request wrongly sent for a refused form could still be on its way
        // and escape the count.
        QVERIFY(test::waitForNetworkIdle());
        QCOMPARE(sent(), sends ? 1 : 0);
        // A refused number stays editable: corrected, the same form goes out.
        if (!sends && attached && errors.at(0).isEmpty() && errors.at(2).isEmpty()) {
            // Reached only by rows where the phone alone was at fault, such as "1234567" or an
            // empty one. Name and e-mail come from the profile, so typing could not correct them.
            m_controller->setPhoneController("0300 1234567");
            submitAndSettle();
            QCOMPARE(m_controller->phoneError(), QString());
            QCOMPARE(sent(), 1);
        }
    }

    // What the portal receives, part by part; after it, only the message is cleared.
    void multipartBody_data() {
        QTest::addColumn<QString>("message");
        // Quotes and a semicolon are delimiters in multipart headers, so they show that the text
        // travels as plain content.
        QTest::newRow("a message") << "The lectures were clear. \"Week 3\" was hard; thanks!";
        // An empty message is still sent: its part must be present in the body, with no text.
        QTest::newRow("an empty message") << "";
    }
    void multipartBody() {
        QFETCH(QString, message);
        signIn();
        // The explicit length carries the bytes after the embedded zero; a plain C string would
        // end there, after 29 bytes.
        const QByteArray bytes("%PDF-1.4 feedback attachment\n\x00\x01\xff", 33);
        const QString file = writeFile("my report.pdf", bytes);
        attach(file);
        QVERIFY(m_controller->hasAttachment());
        m_controller->setPhoneController("03001234567");
        m_controller->setMessageController(message);
        submitAndSettle();

        const auto requests = m_portal.requests("/api/feedback/submit");
        QCOMPARE(requests.size(), 1);
        // Refers into the local list above, which keeps the request alive for the checks that
        // follow.
        const RecordedRequest& r = requests.first();
        QVERIFY(r.header("content-type").startsWith("multipart/form-data"));
        QCOMPARE(r.header("authorization").isEmpty(), false);
        QStringList names;
        for (const MultipartField& part : r.multipart) {
            names << part.name + (part.isFile ? "(file)" : "");
        }
        // The list is compared in order and in full, so an added part fails here too. The phone is
        // required by the form but is not among the parts sent.
        QCOMPARE(names, (QStringList{"batch_id", "feedback_message", "attachment_file(file)"}));
        QCOMPARE(r.field("batch_id")->text(), QString(PortalSeed::batchIdText));
        QCOMPARE(r.field("feedback_message")->text(), message);
        QCOMPARE(r.field("attachment_file")->fileName, QString("my report.pdf"));
        QCOMPARE(r.field("attachment_file")->data, bytes);
        QCOMPARE(m_portal.feedbackSubmissions().size(), 1);

        QCOMPARE(toastTitles(), QStringList{kThanks});
        QCOMPARE(m_controller->messageController(), QString());
        QCOMPARE(m_controller->attachment(), file);
        QCOMPARE(m_controller->phoneController(), QString("03001234567"));
        QVERIFY(!m_controller->isSubmitting());
    }

    // A send that fails keeps what the student wrote, and the file.
    void failedSendKeepsTheMessage_data() {
        QTest::addColumn<Fault>("fault");
        QTest::newRow("refused") << Fault::httpStatus(500);
        // No reply comes back at all in this case, yet the student sees the same toast as for a
        // status of 500.
        QTest::newRow("connection dropped") << Fault::dropConnection();
    }
    void failedSendKeepsTheMessage() {
        QFETCH(Fault, fault);
        signIn();
        m_portal.setFault("/api/feedback/submit", fault);
        attach(writeFile("notes.txt", "hello"));
        m_controller->setPhoneController("03001234567");
        m_controller->setMessageController("Please keep this text.");
        submitAndSettle();
        QCOMPARE(toastTitles(), QStringList{kFailed});
        QCOMPARE(m_controller->messageController(), QString("Please keep this text."));
        QVERIFY(m_controller->hasAttachment());
        QVERIFY(!m_controller->isSubmitting());
    }

    void studentWithoutBatch() {
        // An empty array takes the place of the student's batch. File and phone are valid, so the
        // missing batch is the only reason to refuse.
        signIn({{"batch", QJsonArray()}});
        attach(writeFile("notes.txt", "hello"));
        m_controller->setPhoneController("03001234567");
        m_controller->setMessageController("Hello");
        m_controller->submitFeedback();
        QCOMPARE(toastTitles(), QStringList{kNoBatch});
        QVERIFY(!m_controller->isSubmitting());
        QVERIFY(test::waitForNetworkIdle());
        QCOMPARE(sent(), 0);
        QCOMPARE(m_controller->messageController(), QString("Hello"));
    }

    // While one submission is on its way a second Submit sends nothing; the message the student
    // typed meanwhile is not the one sent, so it stays.
    void noDoubleSubmission() {
        signIn();
        // The delay holds the first request open long enough for the second Submit to fall inside
        // it.
        m_portal.setFault("/api/feedback/submit", Fault::delay(400));
        attach(writeFile("notes.txt", "hello"));
        m_controller->setPhoneController("03001234567");
        m_controller->setMessageController("first");
        QSignalSpy submitted(m_controller, &FeedbackController::submitted);
        // Called directly because submitAndSettle() would wait for the first send to finish,
        // leaving no moment to submit again.
        m_controller->submitFeedback();
        QVERIFY(m_controller->isSubmitting());
        m_controller->setMessageController("second");
        m_controller->submitFeedback();
        QTRY_COMPARE(submitted.size(), 1);
        QVERIFY(test::waitForNetworkIdle());
        QCOMPARE(sent(), 1);
        // The text is taken when Submit is pressed, so the later edit does not reach the request
        // already under way.
        QCOMPARE(m_portal.feedbackSubmissions().first().message, QString("first"));
        QCOMPARE(m_controller->messageController(), QString("second"));
    }

    void cancelledPickerKeepsTheFile() {
        signIn();
        const QString file = writeFile("notes.txt", "hello");
        attach(file);
        // Cancelling the second pick must leave the first file attached and not clear it.
        attach(std::nullopt);
        QCOMPARE(m_controller->attachment(), file);
    }
};

QEMI_TEST_MAIN(TestFeedbackController)
#include "test_feedback_controller.moc"
