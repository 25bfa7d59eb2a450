/*
 * Runs the assignment controller inside a started home against a portal that the test itself
 * serves. For each test init() starts the home, puts in a manual clock and signs in; open() then
 * brings up the section, and poll() moves the clock one period and waits for the fetch that
 * follows. Faults set on the portal shape its answers, and its recorded requests show what the
 * client sent. Only the timers follow the manual clock: answers still come through the event loop,
 * so a clock step is followed by a real wait before anything is checked.
 */
#include "app/common/rest/poll_request.h"
#include "app/common/session/session.h"
#include "app/core/manual_timing.h"
#include "app/modules/assignments/controllers/assignment_controller.h"
#include "app/modules/home/controllers/static/sidebar_menu.h"
#include "app/modules/widgets/toast_model.h"
#include "app/platform/file_picker.h"
#include "home_fixture.h"
#include "local_portal_seed.h"
#include "test_waits.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace qemi;
using qemi::test::toastTitles;

// Lets a Fault be stored in a QVariant, which the data columns of loadStates and failedHandIn
// need.
Q_DECLARE_METATYPE(Fault)

namespace {

// The toast titles are compared word for word, so a change of wording in the program has to be
// made here too.
const QString kSubmitted = "Your assignment has been submitted.";
const QString kNotSubmitted = "We could not submit your assignment, please try again.";

// Keeps the row order, so comparing the result with a list checks both which cards are there and
// how they are sorted.
QList<qint64> ids(const AssignmentListModel* model) {
    QList<qint64> list;
    for (const AssignmentCardValues& v : model->rows()) {
        list.append(v.assignmentId);
    }
    return list;
}

} // namespace

// The assignment controller against the local portal, with the clock in the test's hands: the
// lists and their poll, and handing in a file per card.
class TestAssignmentController : public QObject {
    Q_OBJECT

    LocalPortal m_portal;
    // Timing::install() gets the raw pointer while ownership stays here, so the clock must outlive
    // whatever still has a timer on it.
    std::unique_ptr<ManualTiming> m_timing;
    HomeController* m_home = nullptr;
    // Not owned. It is null from init() until open(), or loadStates itself, finds the controller
    // in the registry.
    AssignmentController* m_controller = nullptr;
    // Held as a member so that the testers go on watching the models after open() has returned.
    std::vector<std::unique_ptr<QAbstractItemModelTester>> m_testers;
    // Shared by all tests of the run; writing a name a second time, as with a.txt, replaces the
    // earlier content.
    QTemporaryDir m_files;

    // Tests compare this with a count taken earlier, because opening the section has already sent
    // at least one request.
    int listRequests() const {
        return static_cast<int>(m_portal.requests("/api/assignment").size());
    }
    // The student opens the Assignment section and the first list arrives.
    void open() {
        // The section's id also serves as its index in the sidebar menu, so the same value picks
        // the entry to pass along.
        m_home->updateSidebarMenu(SidebarMenu::assignment,
                                  m_home->sidebarMenu().at(SidebarMenu::assignment).toMap());
        m_controller = Registry::instance().find<AssignmentController>();
        QVERIFY(m_controller);
        for (AssignmentListModel* model :
             {m_controller->assignedAssignments(), m_controller->submittedAssignments(),
              m_controller->allAssignments()}) {
            // From here on each tester checks the model's indexes and signals at every change; the
            // QtTest mode reports a broken model rule as a failure of the running test.
            m_testers.push_back(std::make_unique<QAbstractItemModelTester>(
                model, QAbstractItemModelTester::FailureReportingMode::QtTest));
        }
        // Needs an answer with at least one assignment: with an empty or refused list this wait
        // runs out.
        QTRY_VERIFY(!m_controller->assignments().isEmpty());
        QCOMPARE(m_controller->loadState(), LoadState::Idle);
    }
    // One poll tick and its answer.
    void poll() {
        // The spy exists before the clock moves, so the signal cannot be missed. A failed fetch
        // emits fetched too, which lets loadStates use this helper with a faulty portal.
        QSignalSpy fetched(m_controller, &AssignmentController::fetched);
        m_timing->advance(AssignmentController::kPollIntervalMs);
        QTRY_COMPARE(fetched.size(), 1);
    }
    // Gives an empty path when the file cannot be created. The size is exact, so it can be
    // compared with what the portal received.
    QString writeFile(const QString& name, qsizetype size) {
        const QString path = m_files.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) {
            return {};
        }
        f.write(QByteArray(size, 'a'));
        return path;
    }
    // The student picks path (nothing: cancels) in the file dialog of a card.
    void choose(qint64 assignmentId, const std::optional<QString>& path) {
        FilePicker::instance().setAutomaticAnswer([path] { return path; });
        m_controller->selectFile(assignmentId);
        // An answer that is delivered through the event loop arrives here, while the automatic
        // answer is still set.
        QCoreApplication::processEvents();
        FilePicker::instance().setAutomaticAnswer({});
    }

private slots:
    void initTestCase() { QVERIFY(m_portal.listen()); }
    void init() {
        m_home = test::startHome(m_portal);
        // Installed before signing in, so that timers set through Timing from the sign-in on wait
        // for advance() instead of real time.
        m_timing = std::make_unique<ManualTiming>(QDateTime::currentMSecsSinceEpoch());
        Timing::install(m_timing.get());
        QVERIFY(test::signIn(m_portal));
        m_controller = nullptr;
    }
    void cleanup() {
        // The order matters: the testers go before the models they watch, and the clock goes last,
        // after the reset of the state whose timers may still refer to it.
        m_testers.clear();
        FilePicker::instance().setAutomaticAnswer({});
        test::resetAppState();
        m_timing.reset();
    }
    void cleanupTestCase() { test::resetAppState(); }

    // Handed in whatever else; rejected and past its due date: closed; rejected but still due:
    // open again; not handed in: open. The grid keeps the order received.
    void sorting() {
        open();
        using namespace PortalSeed;
        QCOMPARE(
            ids(m_controller->assignedAssignments()),
            QList<qint64>({assignmentOpen, assignmentOpenNoResultKey, assignmentRejectedOpen}));
        QCOMPARE(ids(m_controller->submittedAssignments()),
                 QList<qint64>({assignmentAwaitingMarks, assignmentRejectedClosed,
                                assignmentApproved, assignmentFailed}));
        // The three open and four closed cards make these seven. They are not grouped: the
        // rejected one that is still due stands fourth, between two closed ones.
        QCOMPARE(ids(m_controller->allAssignments()),
                 QList<qint64>({assignmentOpen, assignmentOpenNoResultKey, assignmentAwaitingMarks,
                                assignmentRejectedOpen, assignmentRejectedClosed,
                                assignmentApproved, assignmentFailed}));
        // The grid's cards: the one to hand in for what is open.
        QList<bool> open;
        // Inside this test the local list hides the method open() from here on.
        for (const AssignmentCardValues& v : m_controller->allAssignments()->rows()) {
            open << v.isOpen;
        }
        // True at positions 0, 1 and 3, which are the three ids of the assigned list above.
        QCOMPARE(open, QList<bool>({true, true, false, true, false, false, false}));
        // A submitted assignment stays closed even when rejected and due later.
        m_portal.setFault("/api/assignment", Fault::withValue("data.3.submitted", true));
        // data.3 is the fourth assignment received, assignmentRejectedOpen. Only its submitted
        // flag is changed, so its rejection and due date stay as they were while it moves to the
        // other list.
        poll();
        QVERIFY(!ids(m_controller->assignedAssignments()).contains(assignmentRejectedOpen));
        QVERIFY(ids(m_controller->submittedAssignments()).contains(assignmentRejectedOpen));
    }

    // The chip, its colour, the marks, the result and the remarks of each card.
    void cardTexts_data() {
        // The first three columns are written into the portal's answer; the other six are what the
        // card must then show.
        QTest::addColumn<QJsonValue>("result");
        QTest::addColumn<bool>("submitted");
        QTest::addColumn<bool>("rejected");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("marks");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<bool>("passed");
        QTest::addColumn<QString>("remarks");
        // Green goes with the approved labels, red with a rejection, and blue with both "Pending"
        // and "Waiting to Approval".
        const QColor green(0x12, 0x77, 0x00), red(0xF4, 0x43, 0x36), blue(0x1E, 0xA7, 0xFF);
        const QJsonValue none(QJsonValue::Null);
        QTest::newRow("approved, pass") << QJsonValue(QJsonObject{{"total_numbers", 9},
                                                                  {"result", "pass"},
                                                                  {"status", "Approved"},
                                                                  {"remarks", "Well done"}})
                                        << true << false << "Approved" << green << "9"
                                        << "pass" << true << "Well done";
        // The label is the portal's status as received, and "Approving" is still green. The result
        // text also keeps its capital, yet passed is false here, unlike in the rows with a
        // lower-case "pass".
        QTest::newRow("Approv prefix, Pass")
            << QJsonValue(QJsonObject{{"result", "Pass"}, {"status", "Approving"}}) << true << false
            << "Approving" << green << "N/A"
            << "Pass" << false << "";
        // Missing marks read "N/A", while empty remarks stay empty.
        QTest::newRow("pending") << QJsonValue(QJsonObject{
                                        {"result", "fail"}, {"status", "Pending"}, {"remarks", ""}})
                                 << true << false << "Pending" << blue << "N/A"
                                 << "fail" << false << "";
        // A result text without any status is labelled "Approved".
        QTest::newRow("result without status") << QJsonValue(QJsonObject{{"result", "pass"}})
                                               << true << false << "Approved" << green << "N/A"
                                               << "pass" << true << "";
        // Marks alone are no approval: the card shows the 4 but keeps the waiting label, and the
        // missing result text reads "N/A".
        QTest::newRow("marked, no result text")
            << QJsonValue(QJsonObject{{"total_numbers", 4}}) << true << false
            << "Waiting to Approval" << blue << "4"
            << "N/A" << false << "";
        QTest::newRow("not marked")
            << none << true << false << "Waiting to Approval" << blue << "N/A"
            << "N/A" << false << "";
        // A rejection replaces the label and the colour even though the status says "Approved";
        // the result text and passed still come from the result.
        QTest::newRow("rejected") << QJsonValue(
                                         QJsonObject{{"result", "pass"}, {"status", "Approved"}})
                                  << true << true << "Rejected" << red << "N/A"
                                  << "pass" << true << "";
    }
    void cardTexts() {
        QFETCH(QJsonValue, result);
        QFETCH(bool, submitted);
        QFETCH(bool, rejected);
        QFETCH(QString, label);
        QFETCH(QColor, colour);
        QFETCH(QString, marks);
        QFETCH(QString, verdict);
        QFETCH(bool, passed);
        QFETCH(QString, remarks);
        // data.0 is assignmentOpen. The three values travel in one Fault, so a single answer
        // carries them together.
        Fault fault = Fault::withValue("data.0.result", result);
        fault.setValues.append({"data.0.submitted", submitted});
        fault.setValues.append({"data.0.rejected", rejected});
        m_portal.setFault("/api/assignment", fault);
        // The fault is already in place, so the first list brings the changed card and no poll is
        // needed.
        open();
        // Each data row sets submitted to true, so the first assignment received also heads the
        // submitted list, ahead of the portal's own submitted ones.
        const AssignmentCardValues v = m_controller->submittedAssignments()->rows().first();
        QCOMPARE(v.assignmentId, qint64(PortalSeed::assignmentOpen));
        QCOMPARE(v.statusLabel, label);
        QCOMPARE(v.statusColor, colour);
        QCOMPARE(v.marks, marks);
        QCOMPARE(v.result, verdict);
        QCOMPARE(v.passed, passed);
        QCOMPARE(v.remarks, remarks);
        // The colour depends on the label alone: asking for the label's colour gives the one on
        // the card.
        QCOMPARE(AssignmentListModel::getStatusColor(label), colour);
        QVERIFY(!v.dueDate.isEmpty());
    }

    // The loading state only on the first fetch; a failed fetch keeps the lists and shows the
    // empty state until a later poll succeeds.
    void loadStates_data() {
        // Each of these must fail the fetch as a whole. One bad value in one assignment is enough,
        // such as the id 1.5 in the first, and then none of the answer reaches the lists.
        QTest::addColumn<Fault>("fault");
        QTest::newRow("no success") << Fault::withoutKey("success");
        QTest::newRow("message null") << Fault::withValue("message", QJsonValue::Null);
        QTest::newRow("bad due date") << Fault::withValue("data.2.due_date", "next week");
        QTest::newRow("id not whole") << Fault::withValue("data.0.id", 1.5);
        QTest::newRow("status 500") << Fault::httpStatus(500);
        QTest::newRow("not JSON") << Fault::malformedBody();
    }
    void loadStates() {
        QFETCH(Fault, fault);
        // Done by hand because open() returns only after the first list has arrived, when the
        // Loading state is already over.
        m_home->updateSidebarMenu(SidebarMenu::assignment,
                                  m_home->sidebarMenu().at(SidebarMenu::assignment).toMap());
        m_controller = Registry::instance().find<AssignmentController>();
        QCOMPARE(m_controller->loadState(),
                 LoadState::Loading); // the first fetch shows the indicator
        // Recording begins once Loading is set, so the first entry is the Idle of the first
        // answer. A poll that went through Loading would add an entry and break the comparison at
        // the end.
        QList<LoadState::Value> states;
        connect(m_controller, &AssignmentController::loadStateChanged, this,
                [&] { states << m_controller->loadState(); });
        QTRY_VERIFY(!m_controller->assignments().isEmpty());
        const QList<qint64> before = ids(m_controller->allAssignments());
        m_portal.setFault("/api/assignment", fault);
        poll();
        QCOMPARE(m_controller->loadState(), LoadState::Failed);
        QCOMPARE(ids(m_controller->allAssignments()), before);
        // With the portal answering normally again, one more poll is enough to leave the Failed
        // state.
        m_portal.clearFaults();
        poll();
        QCOMPARE(states, QList<LoadState::Value>({LoadState::Idle, LoadState::Failed,
                                                  LoadState::Idle})); // later polls never show it
    }

    // A poll that brings the same list changes no row; a changed assignment changes its row.
    void samePollChangesNothing() {
        open();
        // The spies are made after open(), so the first filling of the model is not counted.
        QSignalSpy changes(m_controller->allAssignments(), &QAbstractItemModel::dataChanged);
        QSignalSpy resets(m_controller->allAssignments(), &QAbstractItemModel::modelReset);
        poll();
        QCOMPARE(changes.size(), 0);
        // Checked as well as dataChanged, because a model that rebuilt itself would announce a
        // reset and no changed row.
        QCOMPARE(resets.size(), 0);
        m_portal.setFault("/api/assignment", Fault::withValue("data.0.assignment_title", "New"));
        poll();
        QCOMPARE(changes.size(), 1);
        QCOMPARE(m_controller->allAssignments()->rows().first().title, QString("New"));
    }

    // The poll follows the sidebar: one timer at most, none after leaving the section, none
    // after the session's end; a tick never starts a fetch while one waits.
    void pollFollowsTheSidebar() {
        open();
        QVERIFY(m_controller->isPolling());
        // The clock may carry other timers too, so what matters is that the count stays equal, not
        // its value.
        const int timers = m_timing->activeTimerCount();
        m_controller->startFetchingAssignmentTimer(); // a second start replaces the first
        QCOMPARE(m_timing->activeTimerCount(), timers);
        m_home->updateSidebarMenu(SidebarMenu::home,
                                  m_home->sidebarMenu().at(SidebarMenu::home).toMap());
        QTRY_VERIFY(!m_controller->isPolling());
        const int before = listRequests();
        m_timing->advance(3 * AssignmentController::kPollIntervalMs);
        // A request sent by a stray tick would need time to reach the portal; waiting before the
        // count makes sure it would be seen.
        QVERIFY(test::waitForNetworkIdle());
        QCOMPARE(listRequests(), before);

        m_home->updateSidebarMenu(SidebarMenu::assignment,
                                  m_home->sidebarMenu().at(SidebarMenu::assignment).toMap());
        QTRY_VERIFY(m_controller->isPolling());
        m_portal.setFault("/api/assignment", Fault::held());
        m_timing->advance(AssignmentController::kPollIntervalMs);
        // The request must have reached the portal before the clock moves again, so that the next
        // tick certainly falls while one is waiting.
        QTRY_COMPARE(m_portal.heldCount("/api/assignment"), 1);
        m_timing->advance(AssignmentController::kPollIntervalMs); // skipped: one is waiting
        m_portal.release("/api/assignment");
        QVERIFY(test::waitForNetworkIdle());
        // The one extra request is the held one: neither coming back to the section nor the
        // skipped tick adds another.
        QCOMPARE(listRequests(), before + 1);
        m_portal.clearFaults();

        Session::instance().end();
        // Checked without a wait, since ending the session has to stop the poll and empty the list
        // before end() returns.
        QVERIFY(!m_controller->isPolling());
        QVERIFY(m_controller->assignments().isEmpty());
    }

    // A list request whose answer the portal holds for minutes stops the poll for three periods
    // only: the tick after them abandons it and asks again, and the fresh list arrives.
    void hungListRequestIsAbandoned() {
        open();
        QTRY_VERIFY(m_controller->isPolling());
        // Nothing may be under way when the count is taken, or an earlier request could be mixed
        // into it.
        QVERIFY(test::waitForNetworkIdle());
        Fault hang = Fault::held();
        // Only one request is held, so the one that replaces it is answered normally.
        hang.times = 1;
        m_portal.setFault("/api/assignment", hang);
        const int before = listRequests();
        m_timing->advance(AssignmentController::kPollIntervalMs); // asked; no answer comes
        QTRY_COMPARE(listRequests(), before + 1);
        QSignalSpy fetched(m_controller, &AssignmentController::fetched);
        // Waiting three periods is still patience: those ticks send nothing (counted below).
        m_timing->advance(PollRequest::kPatiencePeriods * AssignmentController::kPollIntervalMs);
        // The patience is used up, so this single tick gives up the held request and sends the
        // fresh one.
        m_timing->advance(AssignmentController::kPollIntervalMs);
        QVERIFY(fetched.wait(10000));
        QCOMPARE(fetched.first().at(0).toBool(), true);
        QVERIFY(test::waitForNetworkIdle());
        // The held request and its replacement make two; a request from any of the patient ticks
        // would raise the count.
        QCOMPARE(listRequests(), before + 2);
        QCOMPARE(fetched.size(), 1); // the abandoned answer is never read
    }

    // A card's file goes with that card only; the portal receives the four text fields in
    // order (remarks empty), then the file under its own name; the card's choice is cleared
    // after its upload, the other card's stays.
    void handInPerCard() {
        open();
        const qint64 first = PortalSeed::assignmentOpen;
        const qint64 second = PortalSeed::assignmentRejectedOpen;
        const QString report = writeFile("report.pdf", 300 * 1024);
        const QString other = writeFile("other.docx", 1000);
        choose(first, report);
        QCOMPARE(m_controller->selectedFile(first), report);
        // A card without a choice gives an empty string.
        QCOMPARE(m_controller->selectedFile(second), QString());
        choose(first, std::nullopt); // a cancel keeps the choice
        QCOMPARE(m_controller->selectedFile(first), report);
        choose(second, other);

        // Rows show the card's own choice.
        const auto row = [this](qint64 id) {
            // Looks the row up by id at each call, so it stays right when rows move. The id must
            // be in the assigned list, otherwise the index would be one past the last row.
            const QList<AssignmentCardValues>& rows = m_controller->assignedAssignments()->rows();
            const auto it =
                std::find_if(rows.cbegin(), rows.cend(),
                             [id](const AssignmentCardValues& v) { return v.assignmentId == id; });
            return m_controller->assignedAssignments()->index(int(it - rows.cbegin()));
        };
        AssignmentListModel* model = m_controller->assignedAssignments();
        QCOMPARE(model->data(row(first), AssignmentListModel::FileButtonLabelRole).toString(),
                 QString("File Selected"));
        QCOMPARE(model
                     ->data(row(PortalSeed::assignmentOpenNoResultKey),
                            AssignmentListModel::FileButtonLabelRole)
                     .toString(),
                 QString("Upload File"));

        QList<double> progress;
        // Connected before the upload starts, so no step is missed. Negative values are not
        // progress and are left out; a later change of the row therefore cannot displace the last
        // real value.
        connect(model, &QAbstractItemModel::dataChanged, this, [&](const QModelIndex& index) {
            const double p = model->data(index, AssignmentListModel::UploadProgressRole).toDouble();
            if (p >= 0) {
                progress << p;
            }
        });
        QSignalSpy uploaded(m_controller, &AssignmentController::uploaded);
        m_controller->submit(first);
        // The indicator is on as soon as submit() returns, before the event loop has run and for
        // this card only.
        QVERIFY(m_controller->isUploading(first));
        QVERIFY(!m_controller->isUploading(second));
        QCOMPARE(m_controller->uploadingAssignmentId(), first);
        m_controller->submit(first); // a second Submit while it travels sends nothing
        QTRY_COMPARE(uploaded.size(), 1);
        // The signal carries the assignment's id first and then whether the upload succeeded.
        QCOMPARE(uploaded.first().at(1).toBool(), true);
        QCOMPARE(m_portal.requests("/api/assignment/submit").size(), 1);
        QVERIFY(!progress.isEmpty());
        // Progress runs up to 1.0, which stands for the whole body sent.
        QCOMPARE(progress.last(), 1.0);

        const RecordedRequest sent = m_portal.requests("/api/assignment/submit").first();
        QStringList names;
        for (const MultipartField& f : sent.multipart) {
            names << f.name;
        }
        // Comparing the whole list checks the order and that no other field is sent; the positions
        // used below rely on it.
        QCOMPARE(names, QStringList({"remarks", "batch_id", "user_id", "assignment_id",
                                     "submissions_file"}));
        QCOMPARE(sent.multipart.at(0).text(), QString());
        // Ids travel as decimal text, and the user's comes from the session's profile.
        QCOMPARE(sent.multipart.at(2).text(),
                 QString::number(Session::instance().profileData()->data.id));
        QCOMPARE(sent.multipart.at(3).text(), QString::number(first));
        // The name alone is sent, without the folder the file was picked from.
        QCOMPARE(sent.multipart.at(4).fileName, QString("report.pdf"));
        QCOMPARE(sent.multipart.at(4).size(), 300 * 1024);
        QCOMPARE(toastTitles(), QStringList({kSubmitted}));
        QCOMPARE(m_controller->uploadingAssignmentId(), AssignmentController::noUploadSentinel);
        QCOMPARE(m_controller->selectedFile(first), QString());
        QCOMPARE(m_controller->selectedFile(second), other);
    }

    // The portal refuses (422) or the connection drops: the error toast, the indicator gone,
    // the file still chosen for another try.
    void failedHandIn_data() {
        // One portal answers with a refusal and the other gives no answer at all; both must end
        // the same way for the student.
        QTest::addColumn<Fault>("fault");
        QTest::newRow("422") << Fault::httpStatus(422);
        QTest::newRow("dropped") << Fault::dropConnection();
    }
    void failedHandIn() {
        QFETCH(Fault, fault);
        open();
        const qint64 id = PortalSeed::assignmentOpen;
        const QString file = writeFile("a.txt", 10);
        choose(id, file);
        // Set for the upload path, after the list has been fetched normally by open().
        m_portal.setFault("/api/assignment/submit", fault);
        QSignalSpy uploaded(m_controller, &AssignmentController::uploaded);
        m_controller->submit(id);
        // uploaded is emitted for a failure too, so this wait ends whichever way the upload goes.
        QTRY_COMPARE(uploaded.size(), 1);
        QCOMPARE(uploaded.first().at(1).toBool(), false);
        QVERIFY(!m_controller->isUploading(id));
        QCOMPARE(m_controller->uploadingAssignmentId(), AssignmentController::noUploadSentinel);
        QCOMPARE(m_controller->selectedFile(id), file);
        QCOMPARE(toastTitles(), QStringList({kNotSubmitted}));
    }

    // Without a file for the card, or without a profile, nothing is sent.
    void nothingSentWithoutFileOrProfile() {
        open();
        const qint64 id = PortalSeed::assignmentOpen;
        // The profile is still there, so the missing file is the only reason for sending nothing.
        m_controller->submit(id);
        choose(id, writeFile("b.txt", 10));
        // Now the file is chosen and the profile is what is missing, so each submit tests one
        // condition.
        Session::instance().setProfile(nullptr);
        m_controller->submit(id);
        // Gives a request sent in spite of the rule the time to be recorded before the list is
        // checked for being empty.
        QVERIFY(test::waitForNetworkIdle());
        QVERIFY(m_portal.requests("/api/assignment/submit").isEmpty());
        QVERIFY(!m_controller->isUploading(id));
    }

    // Two cards upload at once: each keeps its own indicator until its own answer.
    void twoUploadsEachWithItsIndicator() {
        open();
        const qint64 a = PortalSeed::assignmentOpen;
        const qint64 b = PortalSeed::assignmentRejectedOpen;
        choose(a, writeFile("a.txt", 10));
        choose(b, writeFile("b.txt", 10));
        Fault slow = Fault::delay(800);
        // Only one of the two submissions is slowed, which leaves a stretch of time with one
        // finished and the other still travelling.
        slow.times = 1;
        m_portal.setFault("/api/assignment/submit", slow);
        QSignalSpy uploaded(m_controller, &AssignmentController::uploaded);
        m_controller->submit(a);
        m_controller->submit(b);
        // Checked before the event loop runs, so neither answer can have been handled yet.
        QVERIFY(m_controller->isUploading(a) && m_controller->isUploading(b));
        QTRY_COMPARE(uploaded.size(), 1);
        // Either submission may be the one that is slowed, so the finished card is read from the
        // signal and the other one is checked: if a is done, b must still be uploading.
        const qint64 firstDone = uploaded.first().at(0).toLongLong();
        QVERIFY(m_controller->isUploading(firstDone == a ? b : a));
        QTRY_COMPARE(uploaded.size(), 2);
        QVERIFY(!m_controller->isUploading(a) && !m_controller->isUploading(b));
    }
};

// The moc file is included below because the class with Q_OBJECT is defined in this source file
// and not in a header.
QEMI_TEST_MAIN(TestAssignmentController)
#include "test_assignment_controller.moc"
