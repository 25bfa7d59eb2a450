/*
 * Drives the profile controller through picking pictures and checks the outcome from outside: its
 * properties and signals, the toasts, and the requests recorded by a local portal. The file picker
 * is a shared instance that is given a prepared answer, so no dialog needs a user. The portal and
 * the picture on disk serve the whole run, while init() starts a home controller and signs in
 * before every test and every data row. It clears the recorded requests last, so that counts start
 * after the sign-in traffic.
 */
#include "app/common/session/session.h"
#include "app/modules/profile/controllers/profile_controller.h"
#include "app/platform/file_picker.h"
#include "home_fixture.h"
#include "test_waits.h"

#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace qemi;
using qemi::test::toastTitles;

Q_DECLARE_METATYPE(Fault)

namespace {

const QString kUpdated = "Your profile image has been updated!";
const QString kFailed = "Something went wrong, Please try again later!";

} // namespace

// The profile page's operations against the local portal: a new profile picture (shown at once,
// uploaded as "profile_image" only) and the identity card's pictures.
class TestProfileController : public QObject {
    Q_OBJECT

    LocalPortal m_portal;
    // Not deleted here; init() fetches it again from the new home controller for each test.
    ProfileController* m_profile = nullptr;
    QTemporaryDir m_files;
    QString m_picture;

    // Sets what the picker returns from now on; std::nullopt stands for a cancelled dialog. The
    // path is captured by value because the picker calls the lambda after this method has
    // returned.
    void answer(const std::optional<QString>& path) {
        FilePicker::instance().setAutomaticAnswer([path] { return path; });
    }
    // Counts the picture uploads recorded since init() cleared the list.
    int uploads() const {
        return static_cast<int>(m_portal.requests("/api/users/profileimage").size());
    }

private slots:
    void initTestCase() {
        QVERIFY(m_portal.listen());
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        m_picture = m_files.filePath("me.png");
        QVERIFY(image.save(m_picture));
    }
    void init() {
        HomeController* home = test::startHome(m_portal);
        QVERIFY(test::signIn(m_portal));
        m_profile = home->profile();
        // A name that is no longer empty shows that the profile has been loaded. Clearing the
        // requests before that could leave start-up traffic in the record.
        QTRY_VERIFY(!m_profile->nameController().isEmpty());
        m_portal.clearRequests();
    }
    void cleanup() {
        // The picker outlives the test, so its prepared answer must not carry over into the next
        // one.
        FilePicker::instance().setAutomaticAnswer({});
        test::resetAppState();
    }
    void cleanupTestCase() { test::resetAppState(); }

    // The avatar shows the new picture at once and keeps it whatever the upload's outcome; the
    // upload carries the file part "profile_image" and nothing else.
    void newProfilePicture_data() {
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("toast");
        QTest::newRow("accepted") << false << kUpdated;
        QTest::newRow("refused") << true << kFailed;
    }
    void newProfilePicture() {
        QFETCH(bool, fails);
        QFETCH(QString, toast);
        if (fails) {
            m_portal.setFault("/api/users/profileimage", Fault::httpStatus(422));
        }
        // The spy has to exist before the pick, or an early signal would be missed.
        QSignalSpy uploaded(m_profile, &ProfileController::profileImageUploaded);
        answer(m_picture);
        m_profile->pickUserProfileImage();
        QTRY_COMPARE(m_profile->avatarSource(), QUrl::fromLocalFile(m_picture));
        // The upload is still running here, so the avatar changed without waiting for the portal's
        // reply.
        QVERIFY(m_profile->isUploadingProfileImage());
        QTRY_COMPARE(uploaded.size(), 1);
        // The signal's first argument tells success: true for the accepted row, false after the
        // 422 reply.
        QCOMPARE(uploaded.first().first().toBool(), !fails);
        QCOMPARE(toastTitles(), QStringList{toast});
        QCOMPARE(m_profile->avatarSource(), QUrl::fromLocalFile(m_picture));

        const auto requests = m_portal.requests("/api/users/profileimage");
        QCOMPARE(requests.size(), 1);
        // A single part in the form means that no other profile field travels with the picture.
        QCOMPARE(requests.first().multipart.size(), 1);
        const MultipartField& part = requests.first().multipart.first();
        QCOMPARE(part.name, QString("profile_image"));
        QVERIFY(part.isFile);
        QCOMPARE(part.fileName, QString("me.png"));
        QFile file(m_picture);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Comparing with the file on disk shows that the bytes are sent as they are, without
        // scaling or encoding the image again.
        QCOMPARE(part.data, file.readAll());
    }

    void cancelSendsNothing() {
        const QUrl before = m_profile->avatarSource();
        answer(std::nullopt);
        m_profile->pickUserProfileImage();
        // Lets a queued picker answer arrive first; otherwise the checks below could pass before
        // the cancel was handled.
        QCoreApplication::processEvents();
        QVERIFY(!m_profile->isUploadingProfileImage());
        // An upload started by mistake would be recorded by the time the network is idle, so the
        // count comes after this.
        QVERIFY(test::waitForNetworkIdle());
        QCOMPARE(uploads(), 0);
        QCOMPARE(toastTitles(), QStringList());
        QCOMPARE(m_profile->avatarSource(), before);
    }

    // While one picture is on its way the edit button asks nothing and sends nothing.
    void oneUploadAtATime() {
        // The 400 ms delay keeps the first upload open long enough for the second pick to fall
        // inside it.
        m_portal.setFault("/api/users/profileimage", Fault::delay(400));
        QSignalSpy uploaded(m_profile, &ProfileController::profileImageUploaded);
        answer(m_picture);
        m_profile->pickUserProfileImage();
        QTRY_VERIFY(m_profile->isUploadingProfileImage());
        // The picker would still answer with a picture, so a second upload would show up in the
        // count if this call were not ignored.
        m_profile->pickUserProfileImage();
        QTRY_COMPARE(uploaded.size(), 1);
        QVERIFY(test::waitForNetworkIdle());
        QCOMPARE(uploads(), 1);
    }

    // Each side keeps its own picture; a cancel keeps an earlier choice; both sides make the
    // button area show; the next student starts without them.
    void cardPictures() {
        QSignalSpy updated(m_profile, &ProfileController::updated);
        answer(m_picture);
        m_profile->pickImage(true);
        QTRY_COMPARE(m_profile->cardFrontImage(), m_picture);
        QVERIFY(m_profile->cardBackImage().isEmpty());
        // One side is not enough: hasCardImages() needs both front and back.
        QVERIFY(!m_profile->hasCardImages());
        answer(std::nullopt);
        m_profile->pickImage(true);
        QCoreApplication::processEvents();
        QCOMPARE(m_profile->cardFrontImage(), m_picture);
        // No file of this name is ever written; the controller is expected to keep the chosen path
        // as it is.
        answer(m_files.filePath("back.png"));
        m_profile->pickImage(false);
        QTRY_VERIFY(m_profile->hasCardImages());
        QCOMPARE(m_profile->cardBackImage(), m_files.filePath("back.png"));
        // At least one update for each side; further ones are allowed.
        QVERIFY(updated.size() >= 2);
        QVERIFY(test::waitForNetworkIdle());
        for (const RecordedRequest& r : m_portal.requests()) {
            QCOMPARE(r.method, QString("GET")); // nothing sends the card pictures
        }
        QVERIFY(FilePicker::instance().nameFilters().first().startsWith("Images ("));

        // Ending the session must clear the pictures in the same controller object, before any new
        // sign-in.
        Session::instance().end();
        QVERIFY(!m_profile->hasCardImages());
        QVERIFY(m_profile->pickedProfileImage().isEmpty());
    }
};

QEMI_TEST_MAIN(TestProfileController)
#include "test_profile_controller.moc"
