#include "app/common/session/session.h"
#include "app/core/manual_timing.h"
#include "app/modules/assignments/controllers/assignment_controller.h"
#include "app/modules/contactus/controllers/contact_us_controller.h"
#include "app/modules/contactus/controllers/message_list_model.h"
#include "app/modules/documents/controllers/certificate_controller.h"
#include "app/modules/documents/controllers/course_notes_controller.h"
#include "app/modules/documents/controllers/files_controller.h"
#include "app/modules/feedback/controllers/feedback_controller.h"
#include "app/modules/home/controllers/static/sidebar_menu.h"
#include "app/modules/profile/controllers/profile_controller.h"
#include "app/modules/quiz/controllers/quiz_controller.h"
#include "app/modules/quiz/controllers/quiz_journal.h"
#include "app/modules/videos/controllers/video_catalogue_controller.h"
#include "app/platform/file_picker.h"
#include "home_window.h"
#include "local_portal_seed.h"
#include "model_rows.h"
#include "test_waits.h"
#include "window_test.h"

#include <QElapsedTimer>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>

#include <functional>
#include <memory>
#include <optional>

using namespace qemi;
using qemi::test::toastTitles;

namespace {

// Every way the portal can fail one request.
enum class Mode { Delay, Status500, Malformed, MissingKey, WrongType, Drop, Expired, Device, Huge };

// The screens and the one request of each that fails.
enum class Screen {
    Home,           // the profile, loaded at sign-in
    Videos,         // the video catalogue's categories
    Lectures,       // the lectures of one category
    QuizList,       // the quiz list
    QuizAttempt,    // the questions of an attempt
    QuizSubmit,     // the answers of an attempt
    Assignments,    // the assignment list
    ContactThread,  // the message thread
    ContactSend,    // a message the student wrote
    Files,          // the student's files
    CourseNotes,    // the course notes
    Certificate,    // the certificate
    ProfilePicture, // a new profile picture
    Feedback,       // the feedback form
};

// Larger than any JSON answer the client reads whole.
constexpr qint64 kHugeBytes = 70'000'000;
constexpr int kDelayMs = 400;

const char* kQuizNotSent = "Your answers have not been submitted, Please try again later";
const char* kQuizSent =
    "Congratulations on finishing the quiz! Your answers have been submitted successfully";
const char* kPictureFailed = "Something went wrong, Please try again later!";
const char* kFeedbackFailed = "Something went wrong, Please try again later.";

// The largest gap between two turns of the event loop while it runs: a timer that should fire
// every 20 ms notes how late each of its turns came.
class Heartbeat : public QObject {
public:
    Heartbeat() {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this,
                [this] { m_longest = qMax(m_longest, m_since.restart()); });
    }
    void restart() {
        m_longest = 0;
        m_since.start();
        m_timer.start();
    }
    qint64 longestGapMs() {
        // The gap still open counts too.
        return qMax(m_longest, m_since.elapsed());
    }

private:
    QTimer m_timer;
    QElapsedTimer m_since;
    qint64 m_longest = 0;
};

bool endsSession(Mode mode) {
    return mode == Mode::Expired || mode == Mode::Device;
}

// Whether the mode answers without running the endpoint: nothing reached the portal's state.
bool refuses(Mode mode) {
    return mode == Mode::Status500 || endsSession(mode);
}

bool isUpload(Screen screen) {
    return screen == Screen::QuizSubmit || screen == Screen::ContactSend ||
           screen == Screen::ProfilePicture || screen == Screen::Feedback;
}

} // namespace

Q_DECLARE_METATYPE(Mode)
Q_DECLARE_METATYPE(Screen)

// The signed-in client in its whole window while the local portal fails one request of each
// screen in every way it can: slow, an error status, a body that is not JSON, a key missing, a
// value of the wrong type, the connection dropped half-way, the session expired, another device,
// an answer too large to read. For each: the window keeps answering, the screen shows what its
// failure rule says, nothing the student entered is lost, and once the portal ends the session no
// request leaves without the student's token.
class TestFaultSweep : public QObject, protected test::WindowTest {
    Q_OBJECT

    ManualTiming m_timing{QDateTime::currentMSecsSinceEpoch()};
    Heartbeat m_beat;
    // The longest gap of the event loop in each row, printed as a figure at the end (a time
    // limit here would fail on a busy machine, not on a slow program).
    QList<QPair<QString, qint64>> m_gaps;
    QTemporaryDir m_files;
    std::unique_ptr<QSignalSpy> m_done;       // the screen's "request finished" signal
    std::unique_ptr<QSignalSpy> m_ended;      // Session::ended during the row
    std::optional<QPair<Screen, Mode>> m_row; // the row under way, for cleanup()
    QVariantList m_chosenAnswers;
    qsizetype m_quizSubmissions = 0;
    // What the portal held before an upload was sent.
    qsizetype m_contactSubmissions = 0;
    qsizetype m_feedbackSubmissions = 0;
    QString m_profileImageName;

    template <typename T> T* controller() const { return Registry::instance().find<T>(); }
    QString route() const { return Navigator::instance().currentRoute(HomeRoutes::navigatorId); }

    static QString pathOf(Screen screen) {
        switch (screen) {
        case Screen::Home:
            return "/api/profile";
        case Screen::Videos:
            return "/api/categories";
        case Screen::Lectures:
            return "/api/categoryWise/Videos";
        case Screen::QuizList:
            return "/api/quiz";
        case Screen::QuizAttempt:
            return "/api/quiz/details";
        case Screen::QuizSubmit:
            return "/api/quiz/submit";
        case Screen::Assignments:
            return "/api/assignment";
        case Screen::ContactThread:
            return "/api/contact/showMessage";
        case Screen::ContactSend:
            return "/api/contact/submit";
        case Screen::Files:
            return "/api/users/files";
        case Screen::CourseNotes:
            return "/api/document/files";
        case Screen::Certificate:
            return "/api/users/certificates";
        case Screen::ProfilePicture:
            return "/api/users/profileimage";
        case Screen::Feedback:
            return "/api/feedback/submit";
        }
        return {};
    }

    static Fault faultOf(Mode mode, Screen screen) {
        // A list's answer loses its payload; an upload's answer its verdict.
        const QString key = isUpload(screen) ? "success" : "data";
        switch (mode) {
        case Mode::Delay:
            return Fault::delay(kDelayMs);
        case Mode::Status500:
            return Fault::httpStatus(500);
        case Mode::Malformed:
            return Fault::malformedBody();
        case Mode::MissingKey:
            return Fault::withoutKey(key);
        case Mode::WrongType:
            return Fault::withValue(key, isUpload(screen) ? QJsonValue("yes") : QJsonValue(42));
        case Mode::Drop:
            return Fault::dropConnection();
        case Mode::Expired:
            return Fault::sessionExpired();
        case Mode::Device:
            return Fault::wrongDevice();
        case Mode::Huge:
            return Fault::replaceBody(hugeBody());
        }
        return {};
    }

    // A well-formed answer larger than any the client reads whole.
    static QByteArray hugeBody() {
        static const QByteArray body = "{\"success\":true,\"message\":\"ok\",\"data\":[],"
                                       "\"padding\":\"" +
                                       QByteArray(kHugeBytes, 'x') + "\"}";
        return body;
    }

    static int sectionOf(Screen screen) {
        switch (screen) {
        case Screen::Home:
            return SidebarMenu::home;
        case Screen::Videos:
        case Screen::Lectures:
            return SidebarMenu::videos;
        case Screen::QuizList:
        case Screen::QuizAttempt:
        case Screen::QuizSubmit:
            return SidebarMenu::quiz;
        case Screen::Assignments:
            return SidebarMenu::assignment;
        case Screen::ContactThread:
        case Screen::ContactSend:
            return 12;
        case Screen::Files:
            return 5;
        case Screen::CourseNotes:
            return 7;
        case Screen::Certificate:
            return 8;
        case Screen::ProfilePicture:
            return SidebarMenu::profile;
        case Screen::Feedback:
            return 11;
        }
        return SidebarMenu::home;
    }

    void openSection(int id) {
        const QString wanted = m_home->sidebarMenu().at(id).toMap().value("route").toString();
        if (route() == wanted) {
            return;
        }
        const bool selected = m_home->sidebarMenu().at(id).toMap().value("isSelected").toBool();
        if (selected &&
            Navigator::instance().stackNames(HomeRoutes::navigatorId).contains(wanted)) {
            // A page opened from the section (an attempt): back to the section's own page.
            while (route() != wanted && Navigator::instance().back(HomeRoutes::navigatorId)) {
            }
        } else {
            m_home->updateSidebarMenu(id, m_home->sidebarMenu().at(id).toMap());
        }
        QTRY_COMPARE(route(), wanted);
        QVERIFY(test::waitForPageTransition(m_window, "homeNavigator"));
    }

    // A fresh session of the same student, as a sign-in link starts it; true once the profile
    // has loaded (or failed to, with expectProfile false).
    bool signInAgain(bool expectProfile = true) {
        if (!toSignInScreen()) {
            return false;
        }
        Storage::saveValue(m_portal.issueToken());
        mainAppEventBus().fire(AppEvent::LoginSuccess);
        return QTest::qWaitFor(
            [this, expectProfile] {
                return !m_home->isProfileLoading() && (!expectProfile || m_home->hasProfile()) &&
                       Navigator::instance().stackNames(0) == QStringList{"/home"};
            },
            20000);
    }

    // The sign-in screen alone, the home screen gone, as after a logout: a new session starts
    // only from there.
    bool toSignInScreen() {
        if (Navigator::instance().stackNames(0) != QStringList{"/loginView"}) {
            Session::instance().end();
            Navigator::instance().offAllNamed("/loginView");
        }
        return QTest::qWaitFor(
            [this] {
                return Navigator::instance().stackNames(0) == QStringList{"/loginView"} &&
                       Navigator::instance().stackNames(HomeRoutes::navigatorId).isEmpty() &&
                       test::transitionsSettled(m_window);
            },
            10000);
    }

    QString picture() {
        const QString path = m_files.filePath("me.png");
        if (!QFile::exists(path)) {
            QImage image(32, 32, QImage::Format_RGB32);
            image.fill(Qt::darkCyan);
            image.save(path);
        }
        return path;
    }

    // Brings the screen to where its request goes out, with no fault yet.
    void prepare(Screen screen) {
        if (screen == Screen::Home) {
            QVERIFY(toSignInScreen());
        } else {
            openSection(sectionOf(screen));
        }
        switch (screen) {
        case Screen::Lectures: {
            auto* catalogue = m_home->catalogue();
            if (test::modelRows(catalogue->videoCategories()).isEmpty()) {
                catalogue->getUserVideoCategories();
                QTRY_VERIFY(!catalogue->isVideosLoading());
            }
            QVERIFY(!test::modelRows(catalogue->videoCategories()).isEmpty());
            break;
        }
        case Screen::QuizSubmit: {
            auto* quiz = controller<QuizController>();
            quiz->startQuiz(PortalSeed::quizOpen);
            QTRY_COMPARE(quiz->detailLoadState(), LoadState::Idle);
            QVERIFY(quiz->hasQuizDetail());
            for (int i = 0; i < quiz->questions()->rowCount(); ++i) {
                const QVariantList options =
                    test::modelRows(quiz->questions()).at(i).toMap().value("options").toList();
                QVERIFY(!options.isEmpty());
                quiz->updateUserAnswers(i, options.last().toString());
            }
            m_chosenAnswers = quiz->answers();
            QVERIFY(!m_chosenAnswers.contains(QVariant()));
            m_quizSubmissions = m_portal.quizSubmissions().size();
            break;
        }
        case Screen::ContactThread: {
            // A thread on screen, which a failed load must keep.
            auto* c = controller<ContactUsController>();
            if (c->messageList()->rowCount() == 0) {
                QSignalSpy loaded(c, &ContactUsController::loaded);
                c->getUserChatMessages(false);
                QTRY_VERIFY(!loaded.isEmpty());
            }
            QTRY_VERIFY(c->messageList()->rowCount() > 0);
            break;
        }
        case Screen::Certificate: {
            // A certificate on screen, which a failed load must keep.
            auto* c = controller<CertificateController>();
            if (c->content() != CertificateController::Image) {
                c->fetchCertificateData();
            }
            QTRY_COMPARE(c->content(), CertificateController::Image);
            break;
        }
        case Screen::ContactSend:
            controller<ContactUsController>()->setMessageText("A question on lecture 3");
            break;
        case Screen::ProfilePicture: {
            const QString mine = picture();
            FilePicker::instance().setAutomaticAnswer(
                [mine] { return std::optional<QString>(mine); });
            break;
        }
        case Screen::Feedback: {
            auto* feedback = controller<FeedbackController>();
            feedback->setPhoneController("03001234567");
            feedback->setMessageController("The lectures load slowly in the evening.");
            const QString mine = picture();
            FilePicker::instance().setAutomaticAnswer(
                [mine] { return std::optional<QString>(mine); });
            feedback->pickFiles();
            QTRY_VERIFY(feedback->hasAttachment());
            break;
        }
        default:
            break;
        }
    }

    // Sends the screen's request; m_done (or the screen's own state) tells when it finished.
    void trigger(Screen screen) {
        switch (screen) {
        case Screen::Home:
            Storage::saveValue(m_portal.issueToken());
            mainAppEventBus().fire(AppEvent::LoginSuccess);
            break;
        case Screen::Videos:
            m_home->catalogue()->getUserVideoCategories();
            break;
        case Screen::Lectures: {
            const QVariantMap first =
                test::modelRows(m_home->catalogue()->videoCategories()).first().toMap();
            m_home->catalogue()->getCategoryWiseVideos(first.value("categoryId").toInt(),
                                                       first.value("batchId").toInt(), 0);
            break;
        }
        case Screen::QuizList: {
            auto* quiz = controller<QuizController>();
            m_done = std::make_unique<QSignalSpy>(quiz, &QuizController::loadStateChanged);
            quiz->fetchUserQuiz();
            break;
        }
        case Screen::QuizAttempt:
            controller<QuizController>()->startQuiz(PortalSeed::quizOpen);
            break;
        case Screen::QuizSubmit: {
            auto* quiz = controller<QuizController>();
            m_done = std::make_unique<QSignalSpy>(quiz, &QuizController::isSubmittingChanged);
            quiz->submitQuizNow(false);
            break;
        }
        case Screen::Assignments: {
            auto* c = controller<AssignmentController>();
            m_done = std::make_unique<QSignalSpy>(c, &AssignmentController::fetched);
            c->fetchAssignment();
            break;
        }
        case Screen::ContactThread: {
            auto* c = controller<ContactUsController>();
            m_done = std::make_unique<QSignalSpy>(c, &ContactUsController::loaded);
            c->getUserChatMessages(false);
            break;
        }
        case Screen::ContactSend: {
            auto* c = controller<ContactUsController>();
            m_done = std::make_unique<QSignalSpy>(c, &ContactUsController::sent);
            m_contactSubmissions = m_portal.contactSubmissions().size();
            c->sendMessage();
            break;
        }
        case Screen::Files: {
            auto* c = controller<FilesController>();
            m_done = std::make_unique<QSignalSpy>(c, &FilesController::fetched);
            c->fetchUserFiles();
            break;
        }
        case Screen::CourseNotes: {
            auto* c = controller<CourseNotesController>();
            m_done = std::make_unique<QSignalSpy>(c, &CourseNotesController::fetched);
            c->fetchNotes();
            break;
        }
        case Screen::Certificate: {
            auto* c = controller<CertificateController>();
            m_done = std::make_unique<QSignalSpy>(c, &CertificateController::fetched);
            c->fetchCertificateData();
            break;
        }
        case Screen::ProfilePicture: {
            auto* c = controller<ProfileController>();
            m_done = std::make_unique<QSignalSpy>(c, &ProfileController::profileImageUploaded);
            m_profileImageName = m_portal.profileImageName();
            c->pickUserProfileImage();
            break;
        }
        case Screen::Feedback: {
            auto* c = controller<FeedbackController>();
            m_done = std::make_unique<QSignalSpy>(c, &FeedbackController::submitted);
            m_feedbackSubmissions = m_portal.feedbackSubmissions().size();
            c->submitFeedback();
            break;
        }
        }
    }

    bool finished(Screen screen) const {
        switch (screen) {
        case Screen::Home:
            return !m_home->isProfileLoading();
        case Screen::Videos:
        case Screen::Lectures:
            return !m_home->catalogue()->isVideosLoading();
        case Screen::QuizList: {
            const LoadState::Value state = controller<QuizController>()->loadState();
            return !m_done->isEmpty() && (state == LoadState::Idle || state == LoadState::Failed);
        }
        case Screen::QuizAttempt:
            return controller<QuizController>()->detailLoadState() != LoadState::Loading;
        case Screen::QuizSubmit:
            return m_done->size() >= 2; // on, then off
        default:
            return !m_done->isEmpty();
        }
    }

    // The outcome the screen reported: true for success.
    bool reportedSuccess(Screen screen) const {
        switch (screen) {
        case Screen::QuizSubmit:
            return toastTitles().contains(kQuizSent);
        case Screen::ContactSend:
        case Screen::ProfilePicture:
        case Screen::Feedback:
            return m_done->first().first().toBool();
        default:
            return false;
        }
    }

    // What the screen shows once its request failed.
    void checkFailed(Screen screen) {
        switch (screen) {
        case Screen::Home:
            // Nothing is shown and nothing retried; the indicator has stopped.
            QTRY_COMPARE(route(), QString("/homeSubView"));
            QVERIFY(shown("homeLoading").isEmpty());
            QVERIFY(toastTitles().isEmpty());
            break;
        case Screen::Videos:
            QVERIFY(test::modelRows(m_home->catalogue()->videoCategories()).isEmpty());
            QTRY_VERIFY(shown("videosLoading").isEmpty());
            QVERIFY(toastTitles().isEmpty());
            break;
        case Screen::Lectures: {
            const QVariantMap first =
                test::modelRows(m_home->catalogue()->videoCategories()).first().toMap();
            QVERIFY(first.value("videos").toList().isEmpty());
            QTRY_VERIFY(shown("categoryLoading").isEmpty());
            QVERIFY(toastTitles().isEmpty());
            break;
        }
        case Screen::QuizList:
            QCOMPARE(controller<QuizController>()->loadState(), LoadState::Failed);
            QTRY_COMPARE(shown("noQuiz").size(), 1);
            QVERIFY(toastTitles().isEmpty());
            break;
        case Screen::QuizAttempt:
            QCOMPARE(controller<QuizController>()->detailLoadState(), LoadState::Failed);
            QTRY_VERIFY(shown("attemptLoading").isEmpty());
            QTRY_COMPARE(shown("cancelQuizButton").size(), 1);
            break;
        case Screen::QuizSubmit: {
            auto* quiz = controller<QuizController>();
            QVERIFY(!reportedSuccess(screen));
            QVERIFY(quiz->hasQuizDetail());
            QCOMPARE(quiz->answers(), m_chosenAnswers);
            if (toastTitles().contains(kQuizNotSent)) {
                // Told, and taken home; "Start" brings the same answers back.
                QTRY_COMPARE(route(), QString("/homeSubView"));
                openSection(SidebarMenu::quiz);
                quiz->startQuiz(PortalSeed::quizOpen);
                QTRY_COMPARE(route(), QString("/attemptQuiz"));
            }
            QTRY_COMPARE(selectedOptions(), m_chosenAnswers.size());
            break;
        }
        case Screen::Assignments:
            QCOMPARE(controller<AssignmentController>()->loadState(), LoadState::Failed);
            QTRY_VERIFY(shown("assignmentLoading").isEmpty());
            QVERIFY(toastTitles().isEmpty());
            break;
        case Screen::ContactThread:
            // The thread shown before stays.
            QVERIFY(controller<ContactUsController>()->messageList()->rowCount() > 0);
            QVERIFY(!shown("messageBubble").isEmpty());
            QVERIFY(toastTitles().isEmpty());
            break;
        case Screen::ContactSend:
            QCOMPARE(controller<ContactUsController>()->messageText(),
                     QString("A question on lecture 3"));
            QTRY_VERIFY(shown("sendLoading").isEmpty());
            QVERIFY(toastTitles().isEmpty());
            break;
        case Screen::Files:
            QVERIFY(!controller<FilesController>()->isLoading());
            QTRY_COMPARE(shown("noFiles").size(), 1);
            QVERIFY(toastTitles().isEmpty());
            break;
        case Screen::CourseNotes:
            // The notes received before stay on screen.
            QVERIFY(!controller<CourseNotesController>()->isLoading());
            QVERIFY(controller<CourseNotesController>()->hasDocuments());
            QTRY_VERIFY(!shown("noteCard").isEmpty());
            QVERIFY(shown("notesError").isEmpty());
            QVERIFY(toastTitles().isEmpty());
            break;
        case Screen::Certificate:
            // The certificate received before stays on screen.
            QCOMPARE(controller<CertificateController>()->content(), CertificateController::Image);
            QVERIFY(toastTitles().isEmpty());
            break;
        case Screen::ProfilePicture:
            QTRY_COMPARE(toastTitles(), QStringList{kPictureFailed});
            QCOMPARE(controller<ProfileController>()->avatarSource(),
                     QUrl::fromLocalFile(picture()));
            break;
        case Screen::Feedback: {
            auto* feedback = controller<FeedbackController>();
            QTRY_COMPARE(toastTitles(), QStringList{kFeedbackFailed});
            QCOMPARE(feedback->messageController(),
                     QString("The lectures load slowly in the evening."));
            QCOMPARE(feedback->phoneController(), QString("03001234567"));
            QVERIFY(feedback->hasAttachment());
            QTRY_VERIFY(shown("submitLoading").isEmpty());
            break;
        }
        }
    }

    // What the screen shows once its request succeeded (after a delay).
    void checkLoaded(Screen screen) {
        switch (screen) {
        case Screen::Home:
            QVERIFY(m_home->hasProfile());
            break;
        case Screen::Videos:
            QVERIFY(!test::modelRows(m_home->catalogue()->videoCategories()).isEmpty());
            break;
        case Screen::Lectures:
            QVERIFY(!test::modelRows(m_home->catalogue()->videoCategories())
                         .first()
                         .toMap()
                         .value("videos")
                         .toList()
                         .isEmpty());
            break;
        case Screen::QuizList:
            QCOMPARE(controller<QuizController>()->loadState(), LoadState::Idle);
            QTRY_VERIFY(!shown("quizCard").isEmpty());
            break;
        case Screen::QuizAttempt:
            QCOMPARE(controller<QuizController>()->detailLoadState(), LoadState::Idle);
            QTRY_VERIFY(!shown("quizQuestion").isEmpty());
            break;
        case Screen::QuizSubmit:
        case Screen::ContactSend:
        case Screen::ProfilePicture:
        case Screen::Feedback:
            QVERIFY(reportedSuccess(screen));
            break;
        case Screen::Assignments:
            QCOMPARE(controller<AssignmentController>()->loadState(), LoadState::Idle);
            break;
        case Screen::ContactThread:
            QVERIFY(m_done->first().first().toBool());
            break;
        case Screen::Files:
            QVERIFY(controller<FilesController>()->hasFiles());
            break;
        case Screen::CourseNotes:
            QVERIFY(m_done->first().first().toBool());
            QVERIFY(controller<CourseNotesController>()->hasDocuments());
            break;
        case Screen::Certificate:
            QCOMPARE(controller<CertificateController>()->content(), CertificateController::Image);
            break;
        }
    }

    int selectedOptions() const {
        int selected = 0;
        for (QQuickItem* option : shown("answerOption")) {
            selected += option->property("selected").toBool() ? 1 : 0;
        }
        return selected;
    }

    // An upload the portal may have taken even though its answer was spoiled: success is
    // reported only for what the portal holds, and a failure keeps what the student entered.
    void checkUpload(Screen screen, Mode mode) {
        if (!reportedSuccess(screen)) {
            checkFailed(screen);
            return;
        }
        QVERIFY2(!refuses(mode), "a refused upload was reported as sent");
        switch (screen) {
        case Screen::QuizSubmit:
            QCOMPARE(m_portal.quizSubmissions().size(), m_quizSubmissions + 1);
            break;
        case Screen::ContactSend:
            QCOMPARE(m_portal.contactSubmissions().size(), m_contactSubmissions + 1);
            QCOMPARE(m_portal.contactSubmissions().last().message,
                     QString("A question on lecture 3"));
            break;
        case Screen::Feedback:
            QCOMPARE(m_portal.feedbackSubmissions().size(), m_feedbackSubmissions + 1);
            QCOMPARE(m_portal.feedbackSubmissions().last().message,
                     QString("The lectures load slowly in the evening."));
            break;
        case Screen::ProfilePicture:
            QVERIFY(m_portal.profileImageName() != m_profileImageName);
            break;
        default:
            break;
        }
    }

    // The portal ended the session: the student is told, the sign-in screen is alone, the token
    // is gone, and no request leaves without it from then on.
    void checkSignedOut(Mode mode, qsizetype requestsBefore) {
        QTRY_VERIFY(!m_ended->isEmpty());
        const QString told = mode == Mode::Expired ? "Unauthenticated." : "";
        if (!told.isEmpty()) {
            QTRY_VERIFY(toastTitles().contains(told));
        }
        m_timing.advance(1000);
        QTRY_COMPARE(Navigator::instance().stackNames(0), QStringList{"/loginView"});
        QVERIFY(!Storage::getValue().has_value());
        QVERIFY(test::waitForNetworkIdle());
        const qsizetype signedOut = m_portal.requests().size();
        // Polls and timers of every section get their chance to run.
        for (int i = 0; i < 2; ++i) {
            m_timing.advance(10000);
        }
        QVERIFY(test::waitForNetworkIdle());
        const QList<RecordedRequest> all = m_portal.requests();
        for (qsizetype i = requestsBefore; i < all.size(); ++i) {
            const RecordedRequest& r = all.at(i);
            if (!r.path.startsWith("/api/")) {
                continue;
            }
            const QString what = r.method + " " + r.path;
            QVERIFY2(r.hasHeader("authorization"), qPrintable(what + " went without a token"));
            // Once the sign-in screen shows and the token is gone, the API hears nothing more.
            QVERIFY2(i < signedOut, qPrintable(what + " went after the sign-out"));
        }
    }

    // Back to a usable screen for the next row.
    void recover(Screen screen, Mode mode) {
        m_portal.clearFaults();
        FilePicker::instance().setAutomaticAnswer({});
        QVERIFY(test::waitForNetworkIdle(20000));
        if (endsSession(mode) || screen == Screen::Home) {
            // The return to sign-in the portal asked for has run before the new session.
            m_timing.advance(1000);
            QVERIFY(signInAgain());
        }
        if (screen == Screen::QuizAttempt || screen == Screen::QuizSubmit) {
            // The quiz controller goes with its route when the session ends.
            if (Registry::instance().has("QuizController")) {
                auto* quiz = controller<QuizController>();
                quiz->stopQuiz();
                quiz->clearQuizDetail();
            }
            // Nor does the attempt go on at the next sign-in: each row starts without one.
            Registry::instance().find<QuizJournal>()->finish(PortalSeed::quizOpen);
        }
        if (screen == Screen::Videos || screen == Screen::Lectures) {
            // A failed category loads on its next toggle.
            m_home->catalogue()->getUserVideoCategories();
            QTRY_VERIFY(!m_home->catalogue()->isVideosLoading());
            QVERIFY(!test::modelRows(m_home->catalogue()->videoCategories()).isEmpty());
        }
        if (screen == Screen::QuizList && !endsSession(mode)) {
            // The next poll that succeeds brings the list back.
            m_timing.advance(QuizController::kPollIntervalMs);
            QTRY_COMPARE(controller<QuizController>()->loadState(), LoadState::Idle);
            QTRY_VERIFY(!shown("quizCard").isEmpty());
        }
        m_timing.advance(ToastModel::kLifetimeMs);
        ToastModel::instance().clear();
        // Polls the clock started are answered before the next row sets its fault.
        QVERIFY(test::waitForNetworkIdle(20000));
        m_done.reset();
        m_ended.reset();
    }

private slots:
    void initTestCase() {
        Timing::install(&m_timing);
        QVERIFY(m_portal.listen());
        QVERIFY(openWindow());
        // Every section once, so each list has been shown before its request fails.
        for (const int id : {SidebarMenu::videos, SidebarMenu::quiz, SidebarMenu::assignment, 12, 5,
                             7, 8, SidebarMenu::profile, 11}) {
            openSection(id);
            QVERIFY(test::waitForNetworkIdle(20000));
        }
        QTRY_COMPARE(controller<CertificateController>()->content(), CertificateController::Image);
        QTRY_VERIFY(controller<ContactUsController>()->messageList()->rowCount() > 0);
        m_timing.advance(ToastModel::kLifetimeMs);
        ToastModel::instance().clear();
    }
    void cleanupTestCase() {
        std::sort(m_gaps.begin(), m_gaps.end(),
                  [](const auto& a, const auto& b) { return a.second > b.second; });
        for (const auto& [row, gap] : m_gaps.mid(0, 5)) {
            qInfo("longest event-loop gap: %lld ms (%s)", gap, qPrintable(row));
        }
        m_shell.app.reset();
        Timing::install(nullptr);
    }

    void sweep_data() {
        QTest::addColumn<Screen>("screen");
        QTest::addColumn<Mode>("mode");
        const QList<QPair<const char*, Screen>> screens{
            {"home", Screen::Home},
            {"videos", Screen::Videos},
            {"lectures", Screen::Lectures},
            {"quiz list", Screen::QuizList},
            {"quiz attempt", Screen::QuizAttempt},
            {"quiz submit", Screen::QuizSubmit},
            {"assignments", Screen::Assignments},
            {"contact thread", Screen::ContactThread},
            {"contact send", Screen::ContactSend},
            {"files", Screen::Files},
            {"course notes", Screen::CourseNotes},
            {"certificate", Screen::Certificate},
            {"profile picture", Screen::ProfilePicture},
            {"feedback", Screen::Feedback},
        };
        const QList<QPair<const char*, Mode>> modes{
            {"delay", Mode::Delay},
            {"500", Mode::Status500},
            {"malformed", Mode::Malformed},
            {"missing key", Mode::MissingKey},
            {"wrong type", Mode::WrongType},
            {"dropped", Mode::Drop},
            {"expired session", Mode::Expired},
            {"wrong device", Mode::Device},
            {"huge body", Mode::Huge},
        };
        for (const auto& [screenName, screen] : screens) {
            for (const auto& [modeName, mode] : modes) {
                QTest::addRow("%s, %s", screenName, modeName) << screen << mode;
            }
        }
    }
    void cleanup() {
        if (m_row) {
            const auto [screen, mode] = *m_row;
            m_row.reset();
            recover(screen, mode);
        }
    }
    void sweep() {
        QFETCH(Screen, screen);
        QFETCH(Mode, mode);
        m_row = {screen, mode};
        prepare(screen);
        if (QTest::currentTestFailed()) {
            return;
        }
        ToastModel::instance().clear();
        const qsizetype requestsBefore = m_portal.requests().size();
        const qsizetype pathBefore = m_portal.requests(pathOf(screen)).size();
        m_portal.setFault(pathOf(screen), faultOf(mode, screen));
        m_ended = std::make_unique<QSignalSpy>(&Session::instance(), &Session::ended);
        m_beat.restart();
        trigger(screen);
        QVERIFY2(QTest::qWaitFor(
                     [&] { return m_portal.requests(pathOf(screen)).size() > pathBefore; }, 10000),
                 "the screen sent no request");
        // A session the portal ended takes the screen's state with it.
        QVERIFY2(
            QTest::qWaitFor(
                [&] { return endsSession(mode) ? !m_ended->isEmpty() : finished(screen); }, 20000),
            "the screen never finished its request");
        QVERIFY(test::waitForNetworkIdle(20000));
        m_gaps.append({QString::fromUtf8(QTest::currentDataTag()), m_beat.longestGapMs()});

        if (!endsSession(mode) && screen != Screen::Home) {
            // Only the portal's own verdict on the session signs the student out.
            QVERIFY(m_ended->isEmpty());
            QCOMPARE(Navigator::instance().stackNames(0), QStringList{"/home"});
        }
        if (endsSession(mode)) {
            checkSignedOut(mode, requestsBefore);
        } else if (isUpload(screen)) {
            if (mode == Mode::Delay) {
                checkLoaded(screen);
            } else {
                checkUpload(screen, mode);
            }
        } else if (mode == Mode::Delay) {
            checkLoaded(screen);
        } else {
            checkFailed(screen);
        }
    }
};

QEMI_TEST_MAIN(TestFaultSweep)
#include "test_fault_sweep.moc"
