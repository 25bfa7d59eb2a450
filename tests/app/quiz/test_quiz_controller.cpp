#include "app/common/session/session.h"
#include "app/core/manual_timing.h"
#include "app/modules/home/home_routes.h"
#include "app/modules/quiz/controllers/quiz_list_model.h"
#include "app/modules/quiz/controllers/quiz_outbox.h"
#include "model_rows.h"
#include "quiz_fixture.h"
#include "test_waits.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QJsonArray>
#include <QSignalSpy>

using namespace qemi;
using qemi::test::EventLog;
using qemi::test::toastTitles;

Q_DECLARE_METATYPE(Fault)

namespace {

const QString kTimeUp = "Time is up, your quiz will be submitted automatically";
const QString kSubmitted =
    "Congratulations on finishing the quiz! Your answers have been submitted successfully";
const QString kNotSubmitted = "Your answers have not been submitted, Please try again later";

} // namespace

// The quiz controller against the local portal, with the clock in the test's hands: the list and
// its poll, the attempt with its countdown, the answers and their submission.
class TestQuizController : public QObject {
    Q_OBJECT

    LocalPortal m_portal;
    std::unique_ptr<ManualTiming> m_timing;
    HomeController* m_home = nullptr;
    QuizController* m_quiz = nullptr;
    // Checks every change of the quiz list model against the model rules.
    std::unique_ptr<QAbstractItemModelTester> m_modelTester;
    void watchModel() {
        m_modelTester = std::make_unique<QAbstractItemModelTester>(
            m_quiz->quizList(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    }

    int listRequests() const { return static_cast<int>(m_portal.requests("/api/quiz").size()); }
    int detailRequests() const {
        return static_cast<int>(m_portal.requests("/api/quiz/details").size());
    }
    // The student opens the Quiz section and the first list arrives.
    void openQuiz() {
        qemi::test::clickSidebar(m_home, SidebarMenu::quiz);
        QVERIFY(Registry::instance().isRegistered<QuizController>());
        m_quiz = Registry::instance().find<QuizController>();
        watchModel();
        QTRY_VERIFY(m_quiz->hasQuizResponse());
        QCOMPARE(m_quiz->loadState(), LoadState::Idle);
    }
    // One poll tick and its answer.
    void poll() {
        m_timing->advance(QuizController::kPollIntervalMs);
        QTRY_COMPARE(m_quiz->loadState() == LoadState::Loading ||
                         m_quiz->loadState() == LoadState::Refreshing,
                     false);
    }
    void start(int quizId) {
        m_quiz->startQuiz(quizId);
        QTRY_COMPARE(m_quiz->detailLoadState(), LoadState::Idle);
        QVERIFY(m_quiz->isCountdownRunning());
    }
    void tick(int seconds = 1) {
        for (int i = 0; i < seconds; ++i) {
            m_timing->advance(QuizController::kTickMs);
        }
    }
    QJsonArray lastAnswer() const { return m_portal.quizSubmissions().last().answer; }
    // The status a quiz's card shows.
    QString cardStatus(int quizId) const {
        for (const QVariant& row : test::modelRows(m_quiz->quizList())) {
            if (row.toMap().value("quizId").toInt() == quizId) {
                return row.toMap().value("status").toString();
            }
        }
        return {};
    }

private slots:
    void initTestCase() { QVERIFY(m_portal.listen()); }
    void init() {
        m_home = qemi::test::startHome(m_portal);
        m_timing = std::make_unique<ManualTiming>(QDateTime::currentMSecsSinceEpoch());
        Timing::install(m_timing.get());
        m_quiz = nullptr;
    }
    void cleanup() {
        m_modelTester.reset();
        qemi::test::resetAppState();
        m_timing.reset();
    }
    void cleanupTestCase() { qemi::test::resetAppState(); }

    // The first fetch shows the loading state, later ones refresh in the background.
    void loadStates() {
        qemi::test::clickSidebar(m_home, SidebarMenu::quiz);
        m_quiz = Registry::instance().find<QuizController>();
        QVERIFY(m_quiz->isFirstLoad());
        QList<LoadState::Value> states;
        connect(m_quiz, &QuizController::loadStateChanged, this,
                [&] { states << m_quiz->loadState(); });
        QTRY_VERIFY(m_quiz->hasQuizResponse());
        QVERIFY(!m_quiz->isFirstLoad());
        poll();
        QCOMPARE(states, QList<LoadState::Value>({LoadState::Loading, LoadState::Idle,
                                                  LoadState::Refreshing, LoadState::Idle}));
        QCOMPARE(listRequests(), 2);
        QCOMPARE(m_quiz->quizList()->rowCount(), 8);

        // A failed fetch keeps the last list but shows the empty view; the next one brings it back.
        m_portal.setFault("/api/quiz", Fault::httpStatus(500));
        poll();
        QCOMPARE(m_quiz->loadState(), LoadState::Failed);
        QVERIFY(m_quiz->hasQuizResponse());
        QCOMPARE(m_quiz->quizList()->rowCount(), 8);
        m_portal.setFault("/api/quiz", Fault::withoutKey("data.3.due_date"));
        poll();
        QCOMPARE(m_quiz->loadState(), LoadState::Failed);
        m_portal.clearFaults();
        poll();
        QCOMPARE(m_quiz->loadState(), LoadState::Idle);
    }

    void emptyListIsAList() {
        m_portal.setFault("/api/quiz", Fault::withValue("data", QJsonArray()));
        openQuiz();
        QCOMPARE(m_quiz->quizList()->rowCount(), 0);
        QCOMPARE(m_quiz->loadState(), LoadState::Idle);
    }

    // Each quiz of the portal's list with its card values.
    void seededStatuses() {
        openQuiz();
        const QList<QuizCardValues>& rows = m_quiz->quizList()->rows();
        QCOMPARE(rows.size(), 8);
        QStringList statuses, marks, results;
        for (const QuizCardValues& row : rows) {
            statuses << row.status;
            marks << row.marks;
            results << row.result;
        }
        QCOMPARE(statuses, QStringList({"Not Submitted", "Not Submitted", "Submitted", "Submitted",
                                        "Expired", "Expired", "Expired", "Submitted"}));
        QCOMPARE(marks, QStringList({"NA", "NA", "9", "3", "NA", "NA", "NA", "NA"}));
        QCOMPARE(results, QStringList({"NA", "NA", "pass", "fail", "NA", "NA", "NA", "pass"}));
        QCOMPARE(rows.first().time, QString("10"));
        QVERIFY(!rows.first().dueDate.isEmpty());
    }

    // A poll that brings the same list touches no row; a change touches only its row.
    void samePollChangesNothing() {
        openQuiz();
        QuizListModel* model = m_quiz->quizList();
        QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
        QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy moved(model, &QAbstractItemModel::rowsMoved);
        QSignalSpy reset(model, &QAbstractItemModel::modelReset);
        poll();
        poll();
        QCOMPARE(listRequests(), 3);
        QCOMPARE(changed.size() + inserted.size() + removed.size() + moved.size() + reset.size(),
                 0);

        m_portal.setFault("/api/quiz", Fault::withValue("data.2.quiz_title", "Git, Again"));
        poll();
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 2);
        QCOMPARE(model->rows().at(2).title, QString("Git, Again"));
        QCOMPARE(inserted.size() + removed.size() + moved.size() + reset.size(), 0);
    }

    // Rows follow the portal's order: moves, insertions and removals keep the other rows.
    void rowsFollowTheList() {
        QuizListModel model;
        auto quiz = [](int id) {
            Quiz q;
            q.id = id;
            q.quizTitle = QString::number(id);
            q.dueDate = "2099-01-01T00:00:00";
            q.attemptsLeft = 1;
            return q;
        };
        const QDateTime now = QDateTime::currentDateTime();
        model.setQuizzes({quiz(1), quiz(2), quiz(3)}, now);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.setQuizzes({quiz(3), quiz(1), quiz(4), quiz(2)}, now);
        QList<int> ids;
        for (const QuizCardValues& row : model.rows()) {
            ids << row.quizId;
        }
        QCOMPARE(ids, QList<int>({3, 1, 4, 2}));
        QCOMPARE(changed.size(), 0);
        model.setQuizzes({quiz(2)}, now);
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.rows().first().quizId, 2);
    }

    // The status rules and the card's marks line, at a fixed "now".
    void statusTable_data() {
        QTest::addColumn<QString>("due");
        QTest::addColumn<bool>("submitted");
        QTest::addColumn<int>("attemptsLeft");
        QTest::addColumn<bool>("hasResult");
        QTest::addColumn<QVariant>("marks");   // null: results_numbers null
        QTest::addColumn<QVariant>("verdict"); // null: result null
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("showMarks");
        QTest::addColumn<bool>("showMarksNarrow");
        QTest::addColumn<bool>("passed");

        const QString past = "2026-01-01T10:00:00";
        const QString future = "2099-01-01T10:00:00";
        const QVariant null;
        QTest::newRow("open") << future << false << 1 << false << null << null << "Not Submitted"
                              << false << false << false;
        QTest::newRow("past, no result")
            << past << false << 1 << false << null << null << "Expired" << false << false << false;
        QTest::newRow("past, result without verdict")
            << past << true << 0 << true << QVariant(5) << null << "Expired" << false << false
            << false;
        QTest::newRow("past, submitted with verdict")
            << past << true << 0 << true << QVariant(9) << QVariant("pass") << "Submitted" << true
            << true << true;
        QTest::newRow("past, verdict, not submitted, attempts left")
            << past << false << 1 << true << QVariant(2) << QVariant("fail") << "Not Submitted"
            << true << true << false;
        QTest::newRow("past, verdict, not submitted, no attempts")
            << past << false << 0 << true << QVariant(2) << QVariant("fail") << "Expired" << true
            << true << false;
        QTest::newRow("no attempts before the due date")
            << future << false << 0 << false << null << null << "Expired" << false << false
            << false;
        QTest::newRow("negative attempts") << future << false << -1 << false << null << null
                                           << "Expired" << false << false << false;
        QTest::newRow("submitted, fail")
            << future << true << 0 << true << QVariant(3) << QVariant("fail") << "Submitted" << true
            << true << false;
        QTest::newRow("submitted, awaiting marks")
            << future << true << 0 << false << null << null << "Expired" << false << false << false;
        QTest::newRow("null marks") << future << true << 0 << true << null << QVariant("pass")
                                    << "Submitted" << false << false << true;
        QTest::newRow("empty verdict") << future << true << 0 << true << QVariant(4) << QVariant("")
                                       << "Submitted" << true << false << false;
        QTest::newRow("past in UTC") << "2026-01-01T10:00:00Z" << false << 1 << false << null
                                     << null << "Expired" << false << false << false;
        QTest::newRow("due date that does not parse")
            << "soon" << false << 1 << false << null << null << "Not Submitted" << false << false
            << false;
    }
    void statusTable() {
        QFETCH(QString, due);
        QFETCH(bool, submitted);
        QFETCH(int, attemptsLeft);
        QFETCH(bool, hasResult);
        QFETCH(QVariant, marks);
        QFETCH(QVariant, verdict);
        QFETCH(QString, status);
        QFETCH(bool, showMarks);
        QFETCH(bool, showMarksNarrow);
        QFETCH(bool, passed);
        Quiz quiz;
        quiz.id = 1;
        quiz.dueDate = due;
        quiz.submitted = submitted;
        quiz.attemptsLeft = attemptsLeft;
        if (hasResult) {
            QuizResult result;
            if (!marks.isNull()) {
                result.resultsNumbers = marks.toInt();
            }
            if (!verdict.isNull()) {
                result.result = verdict.toString();
            }
            quiz.result = result;
        }
        const QDateTime now(QDate(2026, 6, 1), QTime(12, 0));
        QCOMPARE(QuizListModel::getQuizStatus(quiz, now), status);
        QuizListModel model;
        model.setQuizzes({quiz}, now);
        const QModelIndex row = model.index(0);
        QCOMPARE(model.data(row, QuizListModel::StatusRole).toString(), status);
        QCOMPARE(model.data(row, QuizListModel::ShowMarksRole).toBool(), showMarks);
        QCOMPARE(model.data(row, QuizListModel::ShowMarksNarrowRole).toBool(), showMarksNarrow);
        QCOMPARE(model.data(row, QuizListModel::PassedRole).toBool(), passed);
        QCOMPARE(model.data(row, QuizListModel::IsOpenRole).toBool(), status == "Not Submitted");
        QCOMPARE(model.data(row, QuizListModel::IsExpiredRole).toBool(), status == "Expired");
        QCOMPARE(model.data(row, QuizListModel::MarksRole).toString(),
                 marks.isNull() ? QString("NA") : marks.toString());
    }

    // The sidebar's events start and stop the poll; there is never more than one.
    void pollFollowsTheSidebar() {
        openQuiz();
        QVERIFY(m_quiz->isPolling());
        mainAppEventBus().fire(AppEvent::StartFetchingQuiz);
        mainAppEventBus().fire(AppEvent::StartFetchingQuiz);
        QCoreApplication::processEvents();
        const int before = listRequests();
        poll();
        QCOMPARE(listRequests(), before + 1); // one timer, one fetch per 5 s
        poll();
        QCOMPARE(listRequests(), before + 2);

        qemi::test::clickSidebar(m_home, SidebarMenu::home);
        QTRY_VERIFY(!m_quiz->isPolling());
        m_timing->advance(20000);
        QCoreApplication::processEvents();
        QCOMPARE(listRequests(), before + 2);

        qemi::test::clickSidebar(m_home, SidebarMenu::quiz);
        QTRY_VERIFY(m_quiz->isPolling());
        QCOMPARE(Registry::instance().find<QuizController>(), m_quiz); // the same controller
        poll();
        QCOMPARE(listRequests(), before + 3);
        // A second click on Quiz: stop, then start; still one poll.
        qemi::test::clickSidebar(m_home, SidebarMenu::quiz);
        QCoreApplication::processEvents();
        poll();
        QCOMPARE(listRequests(), before + 4);
    }

    // Statuses follow the clock: a quiz whose due date passed while the section was closed
    // shows "Expired" as soon as the section opens again, before the next fetch.
    void statusesAsOfReopening() {
        openQuiz();
        QCOMPARE(m_quiz->quizList()->rows().at(1).status, QString("Not Submitted"));
        qemi::test::clickSidebar(m_home, SidebarMenu::home);
        QTRY_VERIFY(!m_quiz->isPolling());
        m_timing->setNow(m_timing->nowMs() + 3LL * 24 * 3600 * 1000);
        const int before = listRequests();
        qemi::test::clickSidebar(m_home, SidebarMenu::quiz);
        QTRY_VERIFY(m_quiz->isPolling());
        QCOMPARE(listRequests(), before);
        QCOMPARE(m_quiz->quizList()->rows().at(1).status, QString("Expired"));
    }

    // While a fetch waits, ticks are skipped: no pile of requests, no older list arriving last.
    void pollSkipsWhileAFetchWaits() {
        openQuiz();
        m_portal.setFault("/api/quiz", Fault::held());
        const int before = listRequests();
        m_timing->advance(QuizController::kPollIntervalMs);
        QTRY_COMPARE(m_portal.heldCount("/api/quiz"), 1);
        QCOMPARE(m_quiz->loadState(), LoadState::Refreshing);
        m_timing->advance(3 * QuizController::kPollIntervalMs);
        m_portal.release("/api/quiz");
        QTRY_COMPARE_WITH_TIMEOUT(m_quiz->loadState(), LoadState::Idle, 10000);
        QVERIFY(test::waitForNetworkIdle()); // a tick's request, had one gone, is recorded
        QCOMPARE(listRequests(), before + 1);
        m_portal.clearFaults();
        poll();
        QCOMPARE(listRequests(), before + 2);
    }

    void clockText_data() {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << qint64(0) << "00:00:00";
        QTest::newRow("59") << qint64(59) << "00:00:59";
        QTest::newRow("60") << qint64(60) << "00:01:00";
        QTest::newRow("3599") << qint64(3599) << "00:59:59";
        QTest::newRow("5400") << qint64(5400) << "01:30:00";
        QTest::newRow("360000") << qint64(360000) << "100:00:00";
    }
    void clockText() {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(QuizController::updateQuizTime(seconds), text);
    }

    // A one-minute quiz: 00:01:00 after one second, submitted by itself 61 seconds after the
    // start with null for every question left open.
    void timeOutSubmitsAutomatically() {
        openQuiz();
        EventLog events;
        start(PortalSeed::quizOpenOneMinute);
        QCOMPARE(Navigator::instance().currentRoute(HomeRoutes::navigatorId),
                 QString("/attemptQuiz"));
        QCOMPARE(m_quiz->selectedQuiz()->id, PortalSeed::quizOpenOneMinute);
        QCOMPARE(m_quiz->answers(), QVariantList(3));
        m_quiz->updateUserAnswers(1, "color");
        tick();
        QCOMPARE(m_quiz->remainingTime(), QString("00:01:00"));
        tick();
        QCOMPARE(m_quiz->remainingTime(), QString("00:00:59"));
        tick(59);
        QCOMPARE(m_quiz->remainingTime(), QString("00:00:00")); // 61 s: this tick submits
        QTRY_COMPARE(m_portal.quizSubmissions().size(), 1);
        QVERIFY(!m_quiz->isCountdownRunning());
        QVERIFY(m_quiz->hasAutoSubmitted());
        const QuizSubmission sent = m_portal.quizSubmissions().first();
        QCOMPARE(sent.quizId, PortalSeed::quizOpenOneMinute);
        QCOMPARE(sent.batchId, QString(PortalSeed::batchIdText));
        QCOMPARE(sent.message, QString("Auto Submited"));
        QCOMPARE(sent.answer, QJsonArray({QJsonValue::Null, "color", QJsonValue::Null}));
        QTRY_VERIFY(!m_quiz->hasQuizDetail());
        QCOMPARE(toastTitles(), QStringList({kTimeUp, kSubmitted}));
        QTRY_VERIFY(events.kinds.contains(AppEvent::SetHome));
        QVERIFY(m_quiz->answers().isEmpty());
        // The home page, and with it the end of the quiz poll.
        QTRY_COMPARE(Navigator::instance().currentRoute(HomeRoutes::navigatorId),
                     QString("/homeSubView"));
        QTRY_VERIFY(!m_quiz->isPolling());
    }

    void bodyKeysInOrder() {
        openQuiz();
        start(PortalSeed::quizOpen);
        for (int i = 0; i < 4; ++i) {
            m_quiz->updateUserAnswers(i, "x");
        }
        m_quiz->submitQuizNow(false);
        QTRY_COMPARE(m_portal.quizSubmissions().size(), 1);
        const QByteArray body = m_portal.requests("/api/quiz/submit").first().body;
        const qsizetype a = body.indexOf("\"quiz_id\""), b = body.indexOf("\"batch_id\""),
                        c = body.indexOf("\"answer\""), d = body.indexOf("\"message\"");
        QVERIFY2(a >= 0 && a < b && b < c && c < d, body.constData());
        QCOMPARE(m_portal.quizSubmissions().first().message, QString("User Submited"));
    }

    // Submit shows only when no question is open: at once for a quiz without questions.
    void allAnswered() {
        openQuiz();
        start(PortalSeed::quizOpenOneMinute);
        QVERIFY(!m_quiz->allAnswered());
        m_quiz->updateUserAnswers(0, "#menu");
        m_quiz->updateUserAnswers(1, "color");
        QVERIFY(!m_quiz->allAnswered());
        m_quiz->updateUserAnswers(2, "Yes");
        QVERIFY(m_quiz->allAnswered());
    }

    void emptyQuestionList() {
        openQuiz();
        m_portal.setFault("/api/quiz/details", Fault::withValue("data.questions", QJsonArray()));
        start(PortalSeed::quizOpen);
        QVERIFY(m_quiz->hasQuizDetail());
        QVERIFY(m_quiz->answers().isEmpty());
        QVERIFY(m_quiz->allAnswered());
        m_quiz->submitQuizNow(false);
        QTRY_COMPARE(m_portal.quizSubmissions().size(), 1);
        QCOMPARE(lastAnswer(), QJsonArray());
    }

    // Taps: another option replaces the choice, the chosen one changes nothing, indices past
    // the list's end are refused unless they are the next one.
    void optionTaps() {
        openQuiz();
        start(PortalSeed::quizOpenOneMinute);
        QSignalSpy changes(m_quiz, &QuizController::answersChanged);
        m_quiz->updateUserAnswers(0, ".menu");
        m_quiz->updateUserAnswers(0, "#menu");
        QCOMPARE(changes.size(), 2);
        m_quiz->updateUserAnswers(0, "#menu");
        QCOMPARE(changes.size(), 2);
        QCOMPARE(m_quiz->answers(), QVariantList({"#menu", QVariant(), QVariant()}));
        m_quiz->updateUserAnswers(4, "x");
        m_quiz->updateUserAnswers(-1, "x");
        QCOMPARE(m_quiz->answers().size(), 3);
        m_quiz->updateUserAnswers(3, "x"); // the next one after the end: appended
        QCOMPARE(m_quiz->answers().size(), 4);
        QCOMPARE(changes.size(), 3);
    }

    // The portal refuses (success false): no message, the page and the answers stay, the
    // countdown goes on.
    void refusedSubmissionKeepsTheAttempt() {
        openQuiz();
        EventLog events;
        start(PortalSeed::quizNoAttemptsLeft);
        m_quiz->updateUserAnswers(0, "<body>");
        m_quiz->submitQuizNow(false);
        QVERIFY(m_quiz->isSubmitting());
        QTRY_VERIFY(!m_quiz->isSubmitting());
        QCoreApplication::processEvents();
        QVERIFY(m_portal.quizSubmissions().isEmpty());
        QVERIFY(toastTitles().isEmpty());
        QVERIFY(!events.kinds.contains(AppEvent::SetHome));
        QVERIFY(m_quiz->hasQuizDetail());
        QCOMPARE(m_quiz->answers().first(), QVariant("<body>"));
        QVERIFY(m_quiz->isCountdownRunning());
        QCOMPARE(Navigator::instance().currentRoute(HomeRoutes::navigatorId),
                 QString("/attemptQuiz"));
    }

    // A failed request: the error toast and the home page; the answers and the countdown stay,
    // and the countdown submits again at its time-out.
    void failedSubmissionKeepsTheAnswers_data() {
        QTest::addColumn<Fault>("fault");
        QTest::newRow("500") << Fault::httpStatus(500);
        QTest::newRow("dropped") << Fault::dropConnection();
    }
    void failedSubmissionKeepsTheAnswers() {
        QFETCH(Fault, fault);
        openQuiz();
        EventLog events;
        start(PortalSeed::quizOpenOneMinute);
        m_quiz->updateUserAnswers(2, "Yes");
        m_portal.setFault("/api/quiz/submit", fault);
        m_quiz->submitQuizNow(false);
        QTRY_VERIFY(!m_quiz->isSubmitting());
        QCOMPARE(toastTitles(), QStringList({kNotSubmitted}));
        QTRY_VERIFY(events.kinds.contains(AppEvent::SetHome));
        QVERIFY(m_quiz->hasQuizDetail());
        QCOMPARE(m_quiz->answers(), QVariantList({QVariant(), QVariant(), "Yes"}));
        QVERIFY(m_quiz->isCountdownRunning());
        QCOMPARE(cardStatus(PortalSeed::quizOpenOneMinute), QString("Waiting to be sent"));
        m_portal.clearFaults();
        // (A dropped answer may have reached the portal: it counts the requests it received.)
        const qsizetype sent = m_portal.requests("/api/quiz/submit").size();
        // The same answers go again 5 s later; the portal takes them and the attempt ends.
        m_timing->advance(QuizOutbox::delayMs(0));
        QTRY_COMPARE(m_portal.requests("/api/quiz/submit").size(), sent + 1);
        QTRY_VERIFY(!m_quiz->hasQuizDetail());
        QCOMPARE(m_portal.quizSubmissions().last().message, QString("User Submited"));
        QCOMPARE(lastAnswer(), QJsonArray({QJsonValue::Null, QJsonValue::Null, "Yes"}));
        QVERIFY(!m_quiz->isCountdownRunning());
        tick(61); // nothing more goes: the countdown ended with the attempt
        QVERIFY(test::waitForNetworkIdle());
        QCOMPARE(m_portal.requests("/api/quiz/submit").size(), sent + 1);
    }

    // The portal fails three times (the submission and two resends, 5 s and 15 s after), then
    // takes the third resend 60 s later: exactly one submission is accepted, with the answers,
    // and the card says "Waiting to be sent" until then.
    void failedSubmissionIsSentAgainUntilAccepted() {
        openQuiz();
        start(PortalSeed::quizOpen); // ten minutes: no time-out meanwhile
        m_quiz->updateUserAnswers(0, "#menu");
        Fault failing = Fault::httpStatus(500);
        failing.times = 3;
        m_portal.setFault("/api/quiz/submit", failing);
        m_quiz->submitQuizNow(false);
        QTRY_VERIFY(!m_quiz->isSubmitting());
        for (int tries = 0; tries < 3; ++tries) {
            QCOMPARE(m_portal.requests("/api/quiz/submit").size(), tries + 1);
            QCOMPARE(cardStatus(PortalSeed::quizOpen), QString("Waiting to be sent"));
            m_timing->advance(QuizOutbox::delayMs(tries) - 1);
            QVERIFY(test::waitForNetworkIdle());
            QCOMPARE(m_portal.requests("/api/quiz/submit").size(), tries + 1); // not before
            m_timing->advance(1);
            QTRY_COMPARE(m_portal.requests("/api/quiz/submit").size(), tries + 2);
            QVERIFY(test::waitForNetworkIdle());
        }
        QCOMPARE(m_portal.quizSubmissions().size(), 1);
        QCOMPARE(lastAnswer(),
                 QJsonArray({"#menu", QJsonValue::Null, QJsonValue::Null, QJsonValue::Null}));
        QTRY_VERIFY(!m_quiz->hasQuizDetail());
        QVERIFY(toastTitles().endsWith(kSubmitted));
        QTRY_VERIFY(cardStatus(PortalSeed::quizOpen) != "Waiting to be sent");
        m_timing->advance(QuizOutbox::delayMs(3));
        QVERIFY(test::waitForNetworkIdle());
        QCOMPARE(m_portal.requests("/api/quiz/submit").size(), 4);
    }

    // What the portal refuses (a 4xx other than 401, 408 and 429) is not sent again.
    void refusedSubmissionIsNotSentAgain() {
        openQuiz();
        start(PortalSeed::quizOpenOneMinute);
        m_portal.setFault("/api/quiz/submit", Fault::httpStatus(422));
        m_quiz->submitQuizNow(false);
        QTRY_VERIFY(!m_quiz->isSubmitting());
        m_portal.clearFaults();
        m_timing->advance(QuizOutbox::delayMs(0));
        QVERIFY(test::waitForNetworkIdle());
        QCOMPARE(m_portal.requests("/api/quiz/submit").size(), 1);
        QCOMPARE(cardStatus(PortalSeed::quizOpenOneMinute), QString("Not Submitted"));
    }

    // A submission still waiting when the session ends goes at once when the student signs in
    // again (it was kept in the student's own file).
    void waitingSubmissionGoesAtTheNextSignIn() {
        QVERIFY(qemi::test::signIn(m_portal));
        openQuiz();
        start(PortalSeed::quizOpenOneMinute);
        m_quiz->updateUserAnswers(1, "color");
        m_portal.setFault("/api/quiz/submit", Fault::httpStatus(503));
        m_quiz->submitQuizNow(false);
        QTRY_VERIFY(!m_quiz->isSubmitting());
        auto* outbox = Registry::instance().find<QuizOutbox>();
        QVERIFY(QFile::exists(outbox->filePath()));
        Session::instance().end();
        m_portal.clearFaults();
        const qsizetype sent = m_portal.requests("/api/quiz/submit").size();
        QVERIFY(qemi::test::signIn(m_portal));
        m_timing->advance(0); // due at once
        QTRY_COMPARE(m_portal.requests("/api/quiz/submit").size(), sent + 1);
        QTRY_COMPARE(m_portal.quizSubmissions().size(), 1);
        QCOMPARE(lastAnswer(), QJsonArray({QJsonValue::Null, "color", QJsonValue::Null}));
        QTRY_VERIFY(!QFile::exists(outbox->filePath()));
    }

    // One submission at a time: a second Submit, the cancel dialog's "Yes" or a time-out while
    // the answers are on their way sends nothing more.
    void noDoubleSubmission() {
        openQuiz();
        start(PortalSeed::quizOpenOneMinute);
        tick(59);
        m_portal.setFault("/api/quiz/submit", Fault::delay(1000));
        m_quiz->submitQuizNow(false);
        m_quiz->submitQuizNow(false);
        m_quiz->submitQuizNow(true);
        tick(3); // the time-out falls while the request waits
        QVERIFY(!m_quiz->isCountdownRunning());
        QTRY_VERIFY_WITH_TIMEOUT(!m_quiz->isSubmitting(), 10000);
        QTRY_VERIFY(!m_quiz->hasQuizDetail());
        QCOMPARE(m_portal.requests("/api/quiz/submit").size(), 1);
        QCOMPARE(m_portal.quizSubmissions().first().message, QString("User Submited"));
        QCOMPARE(toastTitles(), QStringList({kSubmitted}));
    }

    // The time runs out while the student's own submission waits, and that submission does not
    // go through: the automatic one follows at once, never two at the same time.
    void timeOutAfterAFailedManualSubmission_data() {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QStringList>("toasts");
        QTest::newRow("500") << Fault::httpStatus(500)
                             << QStringList({kNotSubmitted, kTimeUp, kSubmitted});
        QTest::newRow("dropped") << Fault::dropConnection()
                                 << QStringList({kNotSubmitted, kTimeUp, kSubmitted});
        QTest::newRow("refused") << Fault::withValue("success", false)
                                 << QStringList({kTimeUp, kSubmitted});
    }
    void timeOutAfterAFailedManualSubmission() {
        QFETCH(Fault, fault);
        QFETCH(QStringList, toasts);
        openQuiz();
        start(PortalSeed::quizOpenOneMinute);
        m_quiz->updateUserAnswers(0, "#menu");
        tick(59);
        fault.delayMs = 1000;
        fault.times = 1; // only the student's submission
        m_portal.setFault("/api/quiz/submit", fault);
        m_quiz->submitQuizNow(false);
        tick(3); // the time-out falls while the request waits
        QVERIFY(!m_quiz->isCountdownRunning());
        QVERIFY(m_quiz->isSubmitting());
        QTRY_VERIFY_WITH_TIMEOUT(m_portal.requests("/api/quiz/submit").size() == 2, 10000);
        QTRY_VERIFY(!m_quiz->isSubmitting());
        QCOMPARE(m_portal.quizSubmissions().last().message, QString("Auto Submited"));
        QCOMPARE(lastAnswer(), QJsonArray({"#menu", QJsonValue::Null, QJsonValue::Null}));
        QTRY_VERIFY(!m_quiz->hasQuizDetail());
        QCOMPARE(toastTitles(), toasts);
        QCOMPARE(m_portal.requests("/api/quiz/submit").size(), 2);
    }

    // The countdown reads the clock: a tick that comes late (a suspended laptop, a stalled loop)
    // shows the time really left, and the first tick after the deadline submits.
    void lateTicksShowTheTimeLeft() {
        openQuiz();
        start(PortalSeed::quizOpenOneMinute);
        tick();
        QCOMPARE(m_quiz->remainingTime(), QString("00:01:00"));
        m_timing->setNow(m_timing->nowMs() + 29'500); // no tick for 29.5 s
        m_timing->advance(0);
        QCOMPARE(m_quiz->remainingTime(), QString("00:00:31"));
        m_timing->advance(500); // back on the whole seconds since the start
        QCOMPARE(m_quiz->remainingTime(), QString("00:00:30"));
        tick(29);
        QCOMPARE(m_quiz->remainingTime(), QString("00:00:01"));
        QVERIFY(m_portal.quizSubmissions().isEmpty());
        m_timing->setNow(m_timing->nowMs() + 3'600'000); // asleep for an hour
        m_timing->advance(0);
        QCOMPARE(m_quiz->remainingTime(), QString("00:00:00"));
        QVERIFY(!m_quiz->isCountdownRunning());
        QTRY_COMPARE(m_portal.quizSubmissions().size(), 1);
        QCOMPARE(m_portal.quizSubmissions().first().message, QString("Auto Submited"));
    }

    // Durations the clock cannot hold are cut to a year; below zero is no time at all.
    void extremeDurations_data() {
        QTest::addColumn<QString>("minutes");
        QTest::addColumn<QString>("firstTick");
        QTest::newRow("largest") << "9223372036854775807"
                                 << "8784:00:00";
        QTest::newRow("smallest") << "-9223372036854775808"
                                  << "00:00:00";
        QTest::newRow("a year and a day") << "528480"
                                          << "8784:00:00";
    }
    void extremeDurations() {
        QFETCH(QString, minutes);
        QFETCH(QString, firstTick);
        openQuiz();
        m_portal.setFault("/api/quiz/details", Fault::withValue("data.time", minutes));
        start(PortalSeed::quizOpen);
        tick();
        QCOMPARE(m_quiz->remainingTime(), firstTick);
        QCOMPARE(m_quiz->isCountdownRunning(), firstTick != "00:00:00");
    }

    // A new attempt starts clean even after an automatic submission that failed: its own
    // answers, its own countdown, and a time-out that submits again.
    void newAttemptStartsClean() {
        openQuiz();
        start(PortalSeed::quizOpenOneMinute);
        m_quiz->updateUserAnswers(0, "#menu");
        m_portal.setFault("/api/quiz/submit", Fault::httpStatus(503));
        tick(61);
        QTRY_COMPARE(toastTitles(), QStringList({kTimeUp, kNotSubmitted}));
        QVERIFY(m_quiz->hasAutoSubmitted());
        QVERIFY(!m_quiz->isCountdownRunning());
        m_portal.clearFaults();

        start(PortalSeed::quizOpen); // four questions
        QVERIFY(!m_quiz->hasAutoSubmitted());
        QCOMPARE(m_quiz->answers(), QVariantList(4));
        QCOMPARE(m_quiz->selectedQuiz()->id, PortalSeed::quizOpen);
        tick();
        QCOMPARE(m_quiz->remainingTime(), QString("00:10:00"));
        tick(600);
        QTRY_COMPARE(m_portal.quizSubmissions().size(), 2);
        // The first attempt's answers, which the portal could not take at its time-out, went
        // again 5 s later; the new attempt's are a submission of their own.
        QHash<qint64, QJsonArray> answers;
        for (const QuizSubmission& submission : m_portal.quizSubmissions()) {
            answers.insert(submission.quizId, submission.answer);
        }
        QCOMPARE(answers.value(PortalSeed::quizOpenOneMinute).first(), QJsonValue("#menu"));
        QCOMPARE(answers.value(PortalSeed::quizOpen).size(), 4);
    }

    // "Start" while an attempt runs leads back to it: no second countdown, answers kept.
    void startWhileRunningReturnsToIt() {
        openQuiz();
        start(PortalSeed::quizOpenOneMinute);
        m_quiz->updateUserAnswers(0, "#menu");
        tick(10);
        qemi::test::clickSidebar(m_home, SidebarMenu::quiz);
        const int details = detailRequests();
        m_quiz->startQuiz(PortalSeed::quizOpen);
        QCOMPARE(Navigator::instance().currentRoute(HomeRoutes::navigatorId),
                 QString("/attemptQuiz"));
        QCoreApplication::processEvents();
        QCOMPARE(detailRequests(), details);
        QCOMPARE(m_quiz->detailLoadState(), LoadState::Idle);
        QCOMPARE(m_quiz->selectedQuiz()->id, PortalSeed::quizOpenOneMinute);
        QCOMPARE(m_quiz->quizDetail()->data.id, PortalSeed::quizOpenOneMinute);
        QCOMPARE(m_quiz->answers().first(), QVariant("#menu"));
        tick();
        QCOMPARE(m_quiz->remainingTime(), QString("00:00:50"));
    }

    // Details that fail leave state 2; a bad duration after the questions shows them without
    // a countdown.
    void failedDetails_data() {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<bool>("questions");
        QTest::newRow("500") << Fault::httpStatus(500) << false;
        QTest::newRow("malformed") << Fault::malformedBody() << false;
        QTest::newRow("time not a number") << Fault::withValue("data.time", "ten") << true;
        QTest::newRow("time a number") << Fault::withValue("data.time", 10) << false;
    }
    void failedDetails() {
        QFETCH(Fault, fault);
        QFETCH(bool, questions);
        openQuiz();
        m_portal.setFault("/api/quiz/details", fault);
        m_quiz->startQuiz(PortalSeed::quizOpen);
        QCOMPARE(m_quiz->detailLoadState(), LoadState::Loading);
        QTRY_COMPARE(m_quiz->detailLoadState(), LoadState::Failed);
        QCOMPARE(m_quiz->hasQuizDetail(), questions);
        QCOMPARE(m_quiz->questions()->rowCount(), questions ? 4 : 0);
        QVERIFY(!m_quiz->isCountdownRunning());
        // Without a loaded quiz nothing is sent.
        if (!questions) {
            m_quiz->submitQuizNow(false);
            QVERIFY(!m_quiz->isSubmitting());
        }
    }

    void questionsForTheView() {
        openQuiz();
        start(PortalSeed::quizOpenOneMinute);
        const QVariantMap second = test::modelRows(m_quiz->questions()).at(1).toMap();
        QCOMPARE(second.value("heading").toString(),
                 QString("Q2) Which property changes the text colour?"));
        QCOMPARE(second.value("labels").toStringList(),
                 QStringList({"A) color", "B) font-color", "C) text-color"}));
        QCOMPARE(second.value("options").toStringList(),
                 QStringList({"color", "font-color", "text-color"}));
    }

    // The quiz pages keep the controller that the list filled.
    void pagesKeepTheController() {
        openQuiz();
        Navigator::instance().toNamed("/quizSubView", HomeRoutes::navigatorId);
        Navigator::instance().toNamed("/attemptQuiz", HomeRoutes::navigatorId);
        QCOMPARE(Registry::instance().find<QuizController>(), m_quiz);
        QVERIFY(m_quiz->hasQuizResponse());
    }

    // The end of the session stops the poll and the countdown.
    void logoutStopsEverything() {
        openQuiz();
        start(PortalSeed::quizOpenOneMinute);
        m_home->logOut();
        QVERIFY(!m_quiz->isCountdownRunning());
        QVERIFY(!m_quiz->isPolling());
        QVERIFY(!m_quiz->hasQuizDetail());
        const int before = listRequests();
        m_timing->advance(70000);
        // A request sent by a leaked poll or time-out is on its way now: let it arrive.
        QVERIFY(test::waitForNetworkIdle());
        QCOMPARE(listRequests(), before);
        QVERIFY(m_portal.quizSubmissions().isEmpty());
    }
};

QEMI_TEST_MAIN(TestQuizController)
#include "test_quiz_controller.moc"
