#include "app/common/session/session.h"
#include "app/common/storage/storage.h"
#include "app/core/manual_timing.h"
#include "app/core/navigator.h"
#include "app/core/route_names.h"
#include "app/modules/home/home_routes.h"
#include "app/modules/quiz/controllers/quiz_journal.h"
#include "app/modules/quiz/controllers/quiz_outbox.h"
#include "app/routes/app_pages.h"
#include "app/routes/initial_bindings.h"
#include "quiz_fixture.h"
#include "test_waits.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <cstdio>

using namespace qemi;
using qemi::test::toastTitles;

namespace {

const QString kTimeUp = "Time is up, your quiz will be submitted automatically";
const QString kSubmitted =
    "Congratulations on finishing the quiz! Your answers have been submitted successfully";

QJsonObject readJson(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QJsonDocument::fromJson(file.readAll()).object();
}

void writeJson(const QString& path, const QJsonObject& o) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(o).toJson());
}

QuizJournal* journal() {
    return Registry::instance().find<QuizJournal>();
}

} // namespace

// The open quiz attempt kept on disk: the program ending in the middle of an attempt (killed,
// or closed and started again later) gives the student the answers and the time left back, or
// submits them when the time ran out meanwhile; the portal receives the answers once.
class TestQuizJournal : public QObject {
    Q_OBJECT

    LocalPortal m_portal;
    std::unique_ptr<ManualTiming> m_timing;
    HomeController* m_home = nullptr;
    QuizController* m_quiz = nullptr;

    // A signed-in student with the Quiz section open, on the test's clock (none: the system's).
    void signInAndOpenQuiz(bool manualClock = true) {
        m_home = test::startHome(m_portal, manualClock ? m_timing.get() : nullptr);
        QVERIFY(test::signIn(m_portal));
        test::clickSidebar(m_home, SidebarMenu::quiz);
        m_quiz = Registry::instance().find<QuizController>();
        QTRY_VERIFY(m_quiz->hasQuizResponse());
    }
    void start(int quizId) {
        m_quiz->startQuiz(quizId);
        QTRY_COMPARE(m_quiz->detailLoadState(), LoadState::Idle);
        QVERIFY(m_quiz->isCountdownRunning());
    }
    // The program ends (its objects go, the journal's writes are finished) and starts again
    // with the same student, on the same clock; the attempt page is what the student sees.
    void restart() {
        test::resetAppState();
        m_home = test::startHome(m_portal, m_timing.get());
        QVERIFY(test::signIn(m_portal));
    }
    void resumed() {
        QTRY_VERIFY(Registry::instance().isRegistered<QuizController>());
        m_quiz = Registry::instance().find<QuizController>();
        QTRY_VERIFY(m_quiz->isCountdownRunning());
        QCOMPARE(Navigator::instance().currentRoute(Routes::homeNavigator),
                 QString(Routes::attemptQuiz));
    }
    static QString studentFile(qint64 studentId) {
        return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/students/" +
               QString::number(studentId) + "/quiz-journal.json";
    }

private slots:
    void initTestCase() { QVERIFY(m_portal.listen()); }
    void init() {
        m_timing = std::make_unique<ManualTiming>(QDateTime::currentMSecsSinceEpoch());
        m_quiz = nullptr;
    }
    void cleanup() {
        // No request of this test may still run on the clock that goes with it.
        QVERIFY(test::waitForNetworkIdle());
        test::resetAppState();
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/students")
            .removeRecursively();
        m_timing.reset();
    }
    void cleanupTestCase() { test::resetAppState(); }

    // Each change of an answer is on disk at once, in a file only the student's user can read.
    void answersAreKeptAsTheyChange() {
        signInAndOpenQuiz();
        start(PortalSeed::quizOpen);
        m_quiz->updateUserAnswers(1, "color");
        journal()->flush();
        const QString path = journal()->filePath();
        QCOMPARE(path, studentFile(PortalSeed::studentId));
        QJsonObject kept = readJson(path);
        QCOMPARE(kept["quiz_id"].toInt(), PortalSeed::quizOpen);
        QCOMPARE(kept["duration_s"].toInt(), 600);
        QCOMPARE(kept["answers"].toArray(),
                 QJsonArray({QJsonValue::Null, "color", QJsonValue::Null, QJsonValue::Null}));
        QCOMPARE(QFile::permissions(path) & 0x0077, QFileDevice::Permissions());
        m_quiz->updateUserAnswers(3, "#menu");
        journal()->flush();
        QCOMPARE(readJson(path)["answers"].toArray(),
                 QJsonArray({QJsonValue::Null, "color", QJsonValue::Null, "#menu"}));
        QVERIFY(journal()->writeCost().writes >= 2);
        QCOMPARE(journal()->writeCost().failures, 0);
    }

    // Closed four minutes into a ten-minute quiz and started again later: the attempt page
    // opens with the answers and the six minutes left, and goes on to one submission.
    void attemptGoesOnAfterARestart() {
        signInAndOpenQuiz();
        start(PortalSeed::quizOpen);
        m_quiz->updateUserAnswers(0, "color");
        m_quiz->updateUserAnswers(2, "#menu");
        m_timing->advance(4 * 60 * 1000);
        restart();
        resumed();
        QCOMPARE(m_quiz->answers(), (QVariantList{"color", QVariant(), "#menu", QVariant()}));
        // As the clock showed it without the restart: one second after the start a ten-minute
        // quiz shows 00:10:00.
        QCOMPARE(m_quiz->remainingTime(), QString("00:06:01"));
        QCOMPARE(m_quiz->questions()->rowCount(), 4);
        m_quiz->updateUserAnswers(1, "font");
        m_timing->advance(1000);
        QCOMPARE(m_quiz->remainingTime(), QString("00:06:00"));
        m_quiz->submitQuizNow(false);
        QTRY_COMPARE(m_portal.quizSubmissions().size(), 1);
        QCOMPARE(m_portal.quizSubmissions().first().answer,
                 QJsonArray({"color", "font", "#menu", QJsonValue::Null}));
        QTRY_VERIFY(!m_quiz->isSubmitting());
        journal()->flush();
        QVERIFY(!QFile::exists(journal()->filePath()));
        // Nothing opens again at the next start, and nothing more goes out (the portal's record
        // of requests starts again with it).
        restart();
        QVERIFY(!journal()->resumable());
        m_timing->advance(5 * 60 * 1000);
        QVERIFY(test::waitForNetworkIdle());
        QCOMPARE(m_portal.requests("/api/quiz/submit").size(), 0);
    }

    // The time ran out while the program was closed (or the laptop was off): at the next start
    // the answers go at once as the automatic submission, and the attempt is not opened again.
    void timeOverWhileClosedSubmitsAtOnce() {
        signInAndOpenQuiz();
        start(PortalSeed::quizOpenOneMinute);
        m_quiz->updateUserAnswers(1, "color");
        m_timing->advance(30 * 1000);
        test::resetAppState();
        m_timing->setNow(m_timing->nowMs() + 2 * 60 * 1000);
        m_home = test::startHome(m_portal, m_timing.get());
        QVERIFY(test::signIn(m_portal));
        m_timing->advance(0); // the outbox's send is due at once
        QTRY_COMPARE(m_portal.quizSubmissions().size(), 1);
        QCOMPARE(m_portal.quizSubmissions().first().message, QString("Auto Submited"));
        QCOMPARE(m_portal.quizSubmissions().first().answer,
                 QJsonArray({QJsonValue::Null, "color", QJsonValue::Null}));
        QVERIFY(toastTitles().contains(kTimeUp));
        QVERIFY(!journal()->resumable());
        QCOMPARE(Navigator::instance().currentRoute(Routes::homeNavigator),
                 QString(Routes::homeSubView));
        journal()->flush();
        QVERIFY(!QFile::exists(journal()->filePath()));
        auto* outbox = Registry::instance().find<QuizOutbox>();
        QTRY_VERIFY(!outbox->isWaiting(PortalSeed::quizOpenOneMinute));
        m_timing->advance(10 * 60 * 1000);
        QVERIFY(test::waitForNetworkIdle());
        QCOMPARE(m_portal.quizSubmissions().size(), 1);
    }

    // The time left comes from the clock that counts a suspended laptop's sleep while the system
    // has not restarted, and from the wall clock after a restart of the system.
    void timeLeft_data() {
        QTest::addColumn<QString>("bootId");
        QTest::addColumn<qint64>("monoElapsedMs");
        QTest::addColumn<qint64>("wallElapsedMs");
        QTest::addColumn<qint64>("left");
        const QString thisBoot = QuizJournal::currentBootId();
        QTest::newRow("same boot, 4 min") << thisBoot << 240'000LL << 240'000LL << 360LL;
        // The wall clock was set back: the monotonic clock still counts.
        QTest::newRow("same boot, wall clock set back")
            << thisBoot << 240'000LL << -3'600'000LL << 360LL;
        QTest::newRow("another boot: the wall clock")
            << "another-boot" << -999'000'000LL << 300'000LL << 300LL;
        QTest::newRow("another boot, wall clock behind the start")
            << "another-boot" << 0LL << -60'000LL << 600LL;
        QTest::newRow("over") << thisBoot << 601'000LL << 601'000LL << 0LL;
    }
    void timeLeft() {
        QFETCH(QString, bootId);
        QFETCH(qint64, monoElapsedMs);
        QFETCH(qint64, wallElapsedMs);
        QFETCH(qint64, left);
        ManualTiming clock(2'000'000'000'000);
        Timing::install(&clock);
        QuizJournal::Attempt a;
        a.durationSeconds = 600;
        a.bootId = bootId;
        a.startedMonoMs = clock.monotonicMs() - monoElapsedMs;
        a.startedAtMs = clock.nowMs() - wallElapsedMs;
        if (bootId == QuizJournal::currentBootId() && bootId.isEmpty()) {
            QSKIP("this system tells no boot identity");
        }
        QCOMPARE(QuizJournal::secondsLeft(a), left);
        Timing::install(nullptr);
    }

    // The journal goes at logout, and another student signing in on this computer removes the
    // attempt the first one left.
    void journalGoesAtLogoutAndForAnotherStudent() {
        signInAndOpenQuiz();
        start(PortalSeed::quizOpen);
        m_quiz->updateUserAnswers(0, "color");
        journal()->flush();
        const QString first = studentFile(PortalSeed::studentId);
        QVERIFY(QFile::exists(first));
        m_home->logOut();
        journal()->flush();
        QVERIFY(!QFile::exists(first));

        test::resetAppState();
        signInAndOpenQuiz();
        start(PortalSeed::quizOpen);
        m_quiz->updateUserAnswers(0, "color");
        journal()->flush();
        QVERIFY(QFile::exists(first));
        test::resetAppState();
        m_home = test::startHome(m_portal, m_timing.get());
        m_portal.setFault("/api/profile", Fault::withValue("data.data.id", 2001));
        QVERIFY(test::signIn(m_portal));
        QVERIFY(!QFile::exists(first));
        QVERIFY(!journal()->resumable());
        QCOMPARE(Navigator::instance().currentRoute(Routes::homeNavigator),
                 QString(Routes::homeSubView));
    }

    // A kept attempt that cannot be read is dropped, never a crash or a half-opened attempt.
    void unreadableJournalIsDropped() {
        const QString path = studentFile(PortalSeed::studentId);
        QDir().mkpath(QFileInfo(path).absolutePath());
        writeJson(path, QJsonObject{{"quiz_id", "not a number"}});
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not readable"));
        signInAndOpenQuiz();
        QVERIFY(!journal()->resumable());
        QVERIFY(!m_quiz->isCountdownRunning());
    }

    // The program is killed (SIGKILL) in the middle of an attempt: started again, the student
    // has the answers and the time left, and the answers reach the portal once.
    void killedInTheMiddleOfAnAttempt() {
        // The program that is killed: this test's own executable, as a child process.
        m_portal.reset();
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--attempt-child", m_portal.baseUrl().toString(), m_portal.issueToken()});
        QVERIFY(child.waitForStarted());
        QByteArray out;
        QVERIFY(QTest::qWaitFor(
            [&] {
                out += child.readAllStandardOutput();
                return out.contains("answered") || child.state() == QProcess::NotRunning;
            },
            60000));
        QVERIFY2(out.contains("answered"), out.constData());
        child.kill(); // SIGKILL: nothing of the program runs after this
        QVERIFY(child.waitForFinished());
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QCOMPARE(m_portal.quizSubmissions().size(), 0);

        // Started again on the system's clock, as the program runs.
        m_home = test::startHome(m_portal);
        QVERIFY(test::signIn(m_portal));
        resumed();
        QCOMPARE(m_quiz->answers(),
                 (QVariantList{"<body>", QVariant(), QVariant(), "Hyper Text Markup Language"}));
        QVERIFY(!m_quiz->selectedDueDate().isEmpty());
        const QStringList parts = m_quiz->remainingTime().split(':');
        QCOMPARE(parts.size(), 3);
        const int left = parts[0].toInt() * 3600 + parts[1].toInt() * 60 + parts[2].toInt();
        QVERIFY2(left > 9 * 60 && left <= 10 * 60, qPrintable(m_quiz->remainingTime()));
        m_quiz->submitQuizNow(false);
        QTRY_COMPARE(m_portal.quizSubmissions().size(), 1);
        QCOMPARE(m_portal.quizSubmissions().first().answer,
                 QJsonArray(
                     {"<body>", QJsonValue::Null, QJsonValue::Null, "Hyper Text Markup Language"}));
        QTRY_VERIFY(!m_quiz->isSubmitting());
        QVERIFY(toastTitles().contains(kSubmitted));
        journal()->flush();
        QVERIFY(!QFile::exists(journal()->filePath()));
    }
};

namespace {

// The program that is killed: signs in with the token given, starts the ten-minute quiz from the
// list, answers two questions, says "answered" once they are on disk and runs until it is killed.
int runAttemptChild(const QString& portalUrl, const QString& token) {
    AppSettings::instance().setPortalUrl(portalUrl);
    AppPages::install();
    InitialBindings::dependencies();
    auto* home = Registry::instance().find<HomeController>();
    QCoreApplication::processEvents();
    Storage::saveValue(token);
    home->attachFrame();
    mainAppEventBus().fire(AppEvent::LoginSuccess);
    if (!QTest::qWaitFor([home] { return home->hasProfile(); }, 30000)) {
        return 2;
    }
    test::clickSidebar(home, SidebarMenu::quiz);
    auto* quiz = Registry::instance().find<QuizController>();
    if (!QTest::qWaitFor([quiz] { return quiz->hasQuizResponse(); }, 30000)) {
        return 3;
    }
    quiz->startQuiz(PortalSeed::quizOpen);
    if (!QTest::qWaitFor([quiz] { return quiz->isCountdownRunning(); }, 30000)) {
        return 3;
    }
    quiz->updateUserAnswers(0, "<body>");
    quiz->updateUserAnswers(3, "Hyper Text Markup Language");
    Registry::instance().find<QuizJournal>()->flush();
    std::fputs("answered\n", stdout);
    std::fflush(stdout);
    return QCoreApplication::exec();
}

} // namespace

QEMI_IMPORT_QML_MODULES
int main(int argc, char* argv[]) {
    const bool child = argc == 4 && qstrcmp(argv[1], "--attempt-child") == 0;
    if (!child) {
        qemi::test::isolateUserFolders(); // the child shares the parent's folders
    }
    qemi::test::keepGraphicsDriverLoaded();
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qemi"));
    if (child) {
        return runAttemptChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    QTEST_SET_MAIN_SOURCE_PATH
    TestQuizJournal tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "test_quiz_journal.moc"
