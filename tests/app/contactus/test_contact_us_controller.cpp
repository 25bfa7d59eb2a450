/*
 * Tests the contact-us controller over real HTTP against a local portal that records requests and
 * can be told to fail. init() starts a home and a signed-in session for each test; most tests then
 * call open(), and poll(), send() and download() each trigger one action and wait for the
 * controller signal that reports its outcome. Two clocks are in play: poll ticks come from
 * advancing ManualTiming, while network answers, fault delays and waits take real time. cleanup()
 * takes things apart in order, the model tester first and the manual clock last.
 */
#include "app/common/download/save_rule.h"
#include "app/common/rest/poll_request.h"
#include "app/common/session/session.h"
#include "app/core/manual_timing.h"
#include "app/modules/contactus/controllers/message_content.h"
#include "app/modules/widgets/network_image.h"
#include "app/platform/file_picker.h"
#include "contact_us_fixture.h"
#include "test_files.h"
#include "test_waits.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace qemi;
using qemi::test::toastTitles;

// Lets QTest carry these types as data columns, through addColumn and QFETCH.
Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(MessageContent::Kind)

namespace {

// Compared word for word with the toast titles, so a change of the program's wording has to be
// made here too.
const QString kDownloaded = "Your file has been downloaded, Please find them in your Documents.";
const QString kDownloadFailed =
    "We can not download this file at the moment, please try again later.";

QStringList texts(const QList<chat::FormattedMessage>& messages) {
    QStringList list;
    for (const chat::FormattedMessage& m : messages) {
        list << m.text;
    }
    return list;
}

// Hidden files are listed as well, so a leftover partial file under a dotted name would break a
// comparison. Sorting by name makes the result independent of the order in which files were saved.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// The contact-us controller against the local portal, with the clock in the test's hands: the
// thread and its poll, the composer with its file, and the attachments' downloads.
class TestContactUsController : public QObject {
    Q_OBJECT

    LocalPortal m_portal;
    // The home gets a raw pointer to this clock, so it must outlive the application state of the
    // test.
    std::unique_ptr<ManualTiming> m_timing;
    HomeController* m_home = nullptr;
    // Null until open() or firstLoad() finds the controller; cleanup() relies on that to know
    // whether there is a Documents folder to remove.
    ContactUsController* m_controller = nullptr;
    // Checks the list model's signals and indexes while the test runs and reports a broken model
    // as a test failure. It is made in open(), so firstLoad() runs without it.
    std::unique_ptr<QAbstractItemModelTester> m_tester;
    // One folder for the whole run: a file written by one test or data row is still there in the
    // next.
    QTemporaryDir m_files;

    int threadRequests() const {
        // Opening the view already costs a thread request, so tests take this count just before an
        // action and compare the difference.
        return static_cast<int>(m_portal.requests("/api/contact/showMessage").size());
    }
    void open() {
        m_controller = test::openContactUs(m_home);
        QVERIFY(m_controller);
        m_tester = std::make_unique<QAbstractItemModelTester>(
            m_controller->messageList(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(m_controller->loadingState(), ContactUsController::Idle);
    }
    // One poll tick and its answer; returns whether the thread was replaced.
    bool poll() {
        // The spy must exist before the clock moves, or the answer could be missed. A false result
        // covers both a load reported as failed and no answer within 20 seconds of real time.
        QSignalSpy loaded(m_controller, &ContactUsController::loaded);
        m_timing->advance(ContactUsController::kPollIntervalMs);
        if (!QTest::qWaitFor([&] { return loaded.size() == 1; }, 20000)) {
            return false;
        }
        return loaded.first().at(0).toBool();
    }
    QString writeFile(const QString& name, const QByteArray& bytes) {
        return test::writeFile(m_files.filePath(name), bytes);
    }
    void choose(const std::optional<QString>& path) {
        // std::nullopt plays the student cancelling the picker. The events are processed before
        // the answer is withdrawn, so a choice delivered through the event loop still arrives, and
        // a later picker does not inherit this answer.
        FilePicker::instance().setAutomaticAnswer([path] { return path; });
        m_controller->selectFile();
        QCoreApplication::processEvents();
        FilePicker::instance().setAutomaticAnswer({});
    }
    // Sends and waits for the outcome.
    bool send() {
        // The signal is awaited, not the portal's record, because tests look at the composer and
        // the indicator straight afterwards. sendParts() also counts on the reload having reached
        // the portal by the time this signal arrives.
        QSignalSpy sent(m_controller, &ContactUsController::sent);
        m_controller->sendMessage();
        if (!QTest::qWaitFor([&] { return sent.size() == 1; }, 20000)) {
            return false;
        }
        return sent.first().at(0).toBool();
    }
    // Downloads and waits for the outcome.
    bool download(const QString& address, const QString& base, const QString& extension) {
        QSignalSpy downloaded(m_controller, &ContactUsController::downloaded);
        m_controller->downloadFile(address, base, extension);
        if (!QTest::qWaitFor([&] { return downloaded.size() == 1; }, 20000)) {
            return false;
        }
        // The success flag is the second argument here, while loaded and sent carry it first.
        return downloaded.first().at(1).toBool();
    }
    QString chatAddress(const QString& name) const {
        // Lies under the portal's own origin, so a download from it carries the session's
        // credentials.
        return m_portal.baseUrl().toString() + "/uploads/chat/" + name;
    }
    QString documents() const { return m_controller->documentsPath(); }

private slots:
    // One portal listens for the whole run, whereas init() and cleanup() run around each test
    // function and each data row.
    void initTestCase() { QVERIFY(m_portal.listen()); }
    void init() {
        // The clock has to be there before startHome, which takes its pointer; signing in comes
        // after the home has started.
        m_timing = std::make_unique<ManualTiming>(QDateTime::currentMSecsSinceEpoch());
        m_home = test::startHome(m_portal, m_timing.get());
        QVERIFY(test::signIn(m_portal));
        // The previous test's controller must not be seen by cleanup() when this test fails before
        // opening the view.
        m_controller = nullptr;
    }
    void cleanup() {
        // The tester watches the controller's model, so it goes before the application state is
        // reset.
        m_tester.reset();
        FilePicker::instance().setAutomaticAnswer({});
        // QDir takes an empty path for the current directory, so without the check on the path
        // removeRecursively could wipe the working directory. This also has to happen before the
        // reset, while the controller can still be asked for its folder.
        if (m_controller && !m_controller->documentsPath().isEmpty()) {
            QDir(m_controller->documentsPath()).removeRecursively();
        }
        test::resetAppState();
        // The clock goes last, after the state that was started with a pointer to it.
        m_timing.reset();
    }
    void cleanupTestCase() { test::resetAppState(); }

    // The records read every key, and convert back to objects with the same keys and values.
    void recordsRoundTrip() {
        const QJsonObject message{{"text", "Hi"},         {"side", "left"},
                                  {"timestamp", "today"}, {"senderName", "QEMI Support"},
                                  {"senderAvatar", "x"},  {"isFromUserOne", false}};
        const QJsonObject body{
            {"success", true},
            {"data",
             QJsonArray{QJsonObject{{"formatted_messages", QJsonArray{message}}, {"id", 7}}}},
            {"message", "ok"}};
        const chat::MessageResponse r = chat::MessageResponse::fromJson(body);
        QCOMPARE(r.data.first().formattedMessages.first().senderName, QString("QEMI Support"));
        // Objects compare by key and value, not by the order of keys, so this fails on a key that
        // is lost, added or changed in type, such as the id 7 turning into text.
        QCOMPARE(r.toJson(), body);
    }

    // The first load shows the indicator; the thread is the first conversation's messages,
    // oldest first; the list shows them newest first.
    void firstLoad() {
        // Does the steps of openContactUs by hand, because that helper returns after the thread
        // has arrived, too late to see the indicator come and go.
        const int index = test::contactUsIndex(m_home);
        m_home->updateSidebarMenu(index, m_home->sidebarMenu().at(index).toMap());
        m_controller = Registry::instance().find<ContactUsController>();
        QVERIFY(m_controller);
        QList<ContactUsController::LoadingState> states;
        // Must be connected before the controller enters FirstLoad; otherwise the recorded list
        // would begin with Idle and the comparison below would fail.
        connect(m_controller, &ContactUsController::loadingStateChanged, this,
                [&] { states << m_controller->loadingState(); });
        QTRY_COMPARE(m_controller->messages().size(), 7);
        const QList<ContactUsController::LoadingState> shown = {ContactUsController::FirstLoad,
                                                                ContactUsController::Idle};
        QCOMPARE(states, shown);
        QVERIFY(poll());
        QCOMPARE(states, shown); // later loads never show it
        QVERIFY(m_controller->messages().first().text.startsWith("Hello Ayesha"));
        QVERIFY(m_controller->isPolling());
        QCOMPARE(m_controller->documentsPath(), SaveRule::documentsFolder());
        const QList<MessageRow>& rows = m_controller->messageList()->rows();
        QCOMPARE(rows.size(), 7);
        // The model reverses the thread: with seven messages, row 0 is message 6 and row 6 is
        // message 0. Row 3 is the middle, the same message in either order.
        QCOMPARE(rows.first().message, m_controller->messages().last());
        QCOMPARE(rows.last().message, m_controller->messages().first());
        QCOMPARE(rows.at(3).content.kind, MessageContent::Image); // timetable.png
    }

    // A failed load keeps the thread and shows no indicator; the next good tick replaces it.
    void failedLoadKeepsTheThread_data() {
        QTest::addColumn<Fault>("fault");
        // Each row spoils a single thing in an otherwise good answer. The dotted paths walk into
        // the JSON, numbers being array positions, so "data.0.formatted_messages.2" is the third
        // message of the first conversation.
        QTest::newRow("empty data") << Fault::withValue("data", QJsonArray());
        QTest::newRow("avatar null")
            << Fault::withValue("data.0.formatted_messages.2.senderAvatar", QJsonValue::Null);
        QTest::newRow("no side") << Fault::withoutKey("data.0.formatted_messages.0.side");
        // The text "true" must not be converted to a flag: one value of the wrong type in one
        // message makes the whole load fail, not just that message.
        QTest::newRow("own flag as text")
            << Fault::withValue("data.0.formatted_messages.1.isFromUserOne", "true");
        QTest::newRow("id as text") << Fault::withValue("data.0.id", "12");
        QTest::newRow("message null") << Fault::withValue("message", QJsonValue::Null);
        QTest::newRow("status 500") << Fault::httpStatus(500);
        QTest::newRow("not JSON") << Fault::malformedBody();
    }
    void failedLoadKeepsTheThread() {
        QFETCH(Fault, fault);
        // The fault is set after this, so there is a good thread on show that the failed load
        // could damage.
        open();
        const QStringList before = texts(m_controller->messages());
        // Both spies stay in place over the failed and the good load; the zero counts below
        // therefore speak for what happened since they were made.
        QSignalSpy states(m_controller, &ContactUsController::loadingStateChanged);
        QSignalSpy resets(m_controller->messageList(), &QAbstractItemModel::modelReset);
        m_portal.setFault("/api/contact/showMessage", fault);
        QVERIFY(!poll());
        QCOMPARE(texts(m_controller->messages()), before);
        QCOMPARE(m_controller->messageList()->rowCount(), before.size());
        QCOMPARE(states.size(), 0);
        m_portal.clearFaults();
        // The altered text marks the new answer: without it, a thread that was replaced would look
        // the same as one that was kept.
        m_portal.setFault("/api/contact/showMessage",
                          Fault::withValue("data.0.formatted_messages.0.text", "Changed"));
        QVERIFY(poll());
        QCOMPARE(m_controller->messages().first().text, QString("Changed"));
        // Even a changed text must reach the list as a row update. A model reset would make an
        // attached view rebuild its rows and lose its place.
        QCOMPARE(resets.size(), 0);
    }

    // The same thread again changes no row; a new message is one row inserted at the bottom.
    void pollChangesOnlyWhatIsNew() {
        open();
        // These two signals tell an update in place from a new row; the first poll brings an
        // identical thread and must cause neither.
        QSignalSpy changes(m_controller->messageList(), &QAbstractItemModel::dataChanged);
        QSignalSpy inserts(m_controller->messageList(), &QAbstractItemModel::rowsInserted);
        QVERIFY(poll());
        QCOMPARE(changes.size(), 0);
        QCOMPARE(inserts.size(), 0);
        m_controller->setMessageText("A new question");
        QVERIFY(send());
        QCOMPARE(inserts.size(), 1);
        // Argument 1 of rowsInserted is the first new row. The list runs newest first, so the
        // bottom of the conversation is row 0.
        QCOMPARE(inserts.first().at(1).toInt(), 0);
        QCOMPARE(changes.size(), 0);
        QCOMPARE(m_controller->messages().last().text, QString("A new question"));
        QVERIFY(m_controller->messages().last().isFromUserOne);
    }

    // A thread request whose answer the portal holds for minutes stops the poll for three
    // periods only: the tick after them abandons it and asks again.
    void hungThreadRequestIsAbandoned() {
        open();
        // Lets earlier requests finish, so that the count taken below grows only through the ticks
        // of this test.
        QVERIFY(test::waitForNetworkIdle());
        Fault hang = Fault::delay(10 * 60 * 1000);
        // Just the first request hangs; the one asked after it is abandoned gets a normal answer.
        // The ten-minute delay is real time, far longer than the test waits.
        hang.times = 1;
        m_portal.setFault("/api/contact/showMessage", hang);
        const int before = threadRequests();
        m_timing->advance(ContactUsController::kPollIntervalMs); // asked; no answer comes
        QTRY_COMPARE(threadRequests(), before + 1);
        QSignalSpy loaded(m_controller, &ContactUsController::loaded);
        // Counted from the hung request, with a period of 10 seconds and three periods of
        // patience, this step reaches 30 seconds, where the request is still waited for. The next
        // step reaches 40, and that tick gives it up and asks anew.
        m_timing->advance(PollRequest::kPatiencePeriods * ContactUsController::kPollIntervalMs);
        m_timing->advance(ContactUsController::kPollIntervalMs);
        QVERIFY(loaded.wait(10000));
        QCOMPARE(loaded.first().at(0).toBool(), true);
        QVERIFY(test::waitForNetworkIdle());
        QCOMPARE(threadRequests(), before + 2);
        // One signal in total: the abandoned request must not report a failure of its own beside
        // the success of its successor.
        QCOMPARE(loaded.size(), 1);
    }

    // The poll: every 10 seconds, never a second load while one waits, none after the session
    // ends (and the thread, composer and file forgotten).
    void pollStopsAtLogout() {
        open();
        // Comparing the number of active timers shows that a second start leaves no extra timer
        // behind; the single request after one poll confirms it.
        const int timers = m_timing->activeTimerCount();
        m_controller->startCallingFunction(); // a second start replaces the first
        QCOMPARE(m_timing->activeTimerCount(), timers);
        int before = threadRequests();
        QVERIFY(poll());
        QCOMPARE(threadRequests(), before + 1);

        // The delay is real time while the clock is advanced by hand, so the direct call and the
        // second tick both fall while the first request is still on its way.
        m_portal.setFault("/api/contact/showMessage", Fault::delay(1500));
        before = threadRequests();
        m_timing->advance(ContactUsController::kPollIntervalMs);
        QVERIFY(!m_controller->getUserChatMessages()); // skipped: one is waiting
        m_timing->advance(ContactUsController::kPollIntervalMs);
        QTRY_COMPARE(threadRequests(), before + 1);
        QVERIFY(test::waitForNetworkIdle());
        // Checked again once the network is quiet: a skipped load is dropped, not queued for after
        // the answer. Three triggers make one request.
        QCOMPARE(threadRequests(), before + 1);
        m_portal.clearFaults();

        // Gives the composer and the file choice something to lose, so the empty values after the
        // session's end mean something.
        m_controller->setMessageText("draft");
        choose(writeFile("a.txt", "a"));
        Session::instance().end();
        QVERIFY(!m_controller->isPolling());
        QVERIFY(m_controller->messages().isEmpty());
        QCOMPARE(m_controller->messageList()->rowCount(), 0);
        QCOMPARE(m_controller->messageText(), QString());
        QVERIFY(!m_controller->hasSelectedFile());
        before = threadRequests();
        // Three periods pass, so a timer that survived the logout would have had several chances
        // to ask.
        m_timing->advance(3 * ContactUsController::kPollIntervalMs);
        QVERIFY(test::waitForNetworkIdle());
        QCOMPARE(threadRequests(), before);
    }

    // The multipart parts in order as the portal received them; the type is the chosen file's
    // extension in lower case with its dot; the composer and file cleared after a silent reload.
    void sendParts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QStringList>("parts");
        QTest::addColumn<QString>("type");
        // The message and type parts are sent even when they are empty; the file part exists only
        // with a file, and then comes first.
        QTest::newRow("text only")
            << "Hello there" << QString() << QStringList{"message", "type"} << "";
        QTest::newRow("file only, capitals")
            << ""
            << "REPORT.PDF" << QStringList{"attachment_file", "message", "type"} << ".pdf";
        // The spaces around the text must arrive untrimmed, and "Jpeg" must become ".jpeg".
        QTest::newRow("text and file")
            << "  see attached  "
            << "photo.Jpeg" << QStringList{"attachment_file", "message", "type"} << ".jpeg";
    }
    void sendParts() {
        QFETCH(QString, text);
        QFETCH(QString, fileName);
        QFETCH(QStringList, parts);
        QFETCH(QString, type);
        open();
        // The same bytes are used for each file name, photo.Jpeg included, so the type can only
        // come from the name and not from the contents.
        const QByteArray bytes("%PDF-1.4 contents");
        if (!fileName.isEmpty()) {
            choose(writeFile(fileName, bytes));
            QVERIFY(m_controller->hasSelectedFile());
            QCOMPARE(m_controller->selectedFileName(), fileName);
        }
        m_controller->setMessageText(text);
        // Exactly two changes are expected, to Sending and back to Idle. A third would mean that
        // the reload after the send showed an indicator too.
        QSignalSpy states(m_controller, &ContactUsController::loadingStateChanged);
        const int loadsBefore = threadRequests();
        QVERIFY(send());
        QCOMPARE(threadRequests(), loadsBefore + 1); // the silent reload
        QCOMPARE(states.size(), 2);                  // 2 while sending, then 0
        QCOMPARE(m_controller->loadingState(), ContactUsController::Idle);
        QCOMPARE(m_controller->messageText(), QString());
        QVERIFY(!m_controller->hasSelectedFile());

        const QList<RecordedRequest> sent = m_portal.requests("/api/contact/submit");
        QCOMPARE(sent.size(), 1);
        QStringList names;
        for (const MultipartField& f : sent.first().multipart) {
            names << f.name;
        }
        // Comes before the lookups by name: if a part is missing the test stops here, before
        // field() is dereferenced. It also settles that the first part is the file, which the
        // checks on first() below rely on.
        QCOMPARE(names, parts);
        QCOMPARE(sent.first().field("message")->text(), text);
        QCOMPARE(sent.first().field("type")->text(), type);
        if (!fileName.isEmpty()) {
            QCOMPARE(sent.first().multipart.first().fileName, fileName);
            QCOMPARE(sent.first().multipart.first().data, bytes);
        }
        QVERIFY(sent.first().header("authorization").startsWith("Bearer "));
    }

    void fileExtension_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("extension");
        QTest::newRow("capitals") << "/home/a/REPORT.PDF"
                                  << ".pdf";
        // The text after the last dot counts, so "archive.tar.GZ" gives ".gz" and not ".tar.gz".
        QTest::newRow("two dots") << "/tmp/archive.tar.GZ"
                                  << ".gz";
        // Without a dot the whole name serves as the extension: "README" gives ".readme". The
        // portal then still gets a type that is not empty.
        QTest::newRow("no dot") << "README"
                                << ".readme";
    }
    void fileExtension() {
        QFETCH(QString, path);
        QFETCH(QString, extension);
        QCOMPARE(ContactUsController::getFileExtension(path), extension);
    }

    // A cancel keeps the earlier choice; a second choice replaces the first.
    void selectFileKeepsOnCancel() {
        open();
        const QString a = writeFile("a.txt", "a");
        const QString b = writeFile("b.txt", "b");
        choose(a);
        // Stands for closing the picker without a choice; the path chosen before must survive it.
        choose(std::nullopt);
        QCOMPARE(m_controller->selectedFile(), std::optional<QString>(a));
        choose(b);
        QCOMPARE(m_controller->selectedFile(), std::optional<QString>(b));
    }

    // A failed send keeps the composer and the file, shows no toast and sends nothing more.
    void failedSendKeepsTheComposer_data() {
        QTest::addColumn<Fault>("fault");
        // Two refusals by the portal and one connection that breaks without any answer must all
        // leave the composer in the same state.
        QTest::newRow("422") << Fault::httpStatus(422);
        QTest::newRow("500") << Fault::httpStatus(500);
        QTest::newRow("dropped") << Fault::dropConnection();
    }
    void failedSendKeepsTheComposer() {
        QFETCH(Fault, fault);
        open();
        const QString file = writeFile("notes.docx", "doc");
        choose(file);
        m_controller->setMessageText("Please look at this");
        m_portal.setFault("/api/contact/submit", fault);
        // After a failure there must be no reload either, unlike after a successful send, which
        // asks for the thread once.
        const int loadsBefore = threadRequests();
        QVERIFY(!send());
        QCOMPARE(m_controller->loadingState(), ContactUsController::Idle);
        QCOMPARE(m_controller->messageText(), QString("Please look at this"));
        QCOMPARE(m_controller->selectedFile(), std::optional<QString>(file));
        QCOMPARE(threadRequests(), loadsBefore);
        QCOMPARE(toastTitles(), QStringList());
        m_portal.clearFaults();
        // Counted after the failed attempt, so it does not matter whether the portal kept that
        // one; the retry has to add exactly one, using the text and file still in the composer.
        const qsizetype received = m_portal.contactSubmissions().size();
        QVERIFY(send()); // the student presses send again
        QCOMPARE(m_portal.contactSubmissions().size(), received + 1);
    }

    // A tap on send while a message travels sends nothing; a poll answering meanwhile keeps the
    // send's indicator; what the student typed meanwhile stays in the composer.
    void noDoubleSend() {
        open();
        m_controller->setMessageText("Once only");
        Fault slow = Fault::delay(800);
        // The delay hits the first submission only. Its 800 ms of real time leave room for the
        // second tap, a whole poll and the typing below.
        slow.times = 1;
        m_portal.setFault("/api/contact/submit", slow);
        QSignalSpy sent(m_controller, &ContactUsController::sent);
        m_controller->sendMessage();
        QCOMPARE(m_controller->loadingState(), ContactUsController::Sending);
        // Has to be ignored because the state is still Sending; the request count at the end would
        // otherwise be 2.
        m_controller->sendMessage();
        // The thread's path has no delay, so this load finishes while the message is still
        // travelling. Its end must not set the state back to Idle.
        QVERIFY(poll());
        QCOMPARE(m_controller->loadingState(), ContactUsController::Sending);
        m_controller->setMessageText("typed while sending");
        QTRY_COMPARE(sent.size(), 1);
        // A second submission could still be under way when the first reports, so the counts are
        // taken again after the network has gone quiet.
        QVERIFY(test::waitForNetworkIdle());
        QCOMPARE(sent.size(), 1);
        QCOMPARE(m_portal.requests("/api/contact/submit").size(), 1);
        QCOMPARE(m_portal.contactSubmissions().first().message, QString("Once only"));
        // In sendParts() the untouched text is cleared after a send; here the composer has changed
        // since, and clearing it would lose what was typed.
        QCOMPARE(m_controller->messageText(), QString("typed while sending"));
        QCOMPARE(m_controller->loadingState(), ContactUsController::Idle);
    }

    // What a message's text shows.
    void content_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<MessageContent::Kind>("kind");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("extension");
        // An attachment is a text that starts with "files:" followed by an address. The address
        // column keeps it unchanged, fileName is what the message shows, and base and extension
        // make up the name for saving.
        const QString h = "https://portal.example/uploads/chat/";
        QTest::newRow("png image") << "files:" + h + "a.png" << MessageContent::Image << h + "a.png"
                                   << ""
                                   << "a"
                                   << "png";
        // Images carry no shown file name, yet still have a base and an extension, because they
        // can be downloaded as well.
        QTest::newRow("gif over http")
            << "files:http://x.example/b.gif" << MessageContent::Image << "http://x.example/b.gif"
            << ""
            << "b"
            << "gif";
        // The image endings match in lower case only, so "A.PNG" over https falls through to File.
        // The next row has the same name over http, where a file is not accepted, and ends as
        // Text.
        QTest::newRow("PNG in capitals: a file")
            << "files:" + h + "A.PNG" << MessageContent::File << h + "A.PNG"
            << "A.PNG"
            << "A"
            << "PNG";
        QTest::newRow("capitals not https: text")
            << "files:http://x.example/A.PNG" << MessageContent::Text << ""
            << ""
            << ""
            << "";
        QTest::newRow(".png without files:") << "my-photo.png" << MessageContent::Text << ""
                                             << ""
                                             << ""
                                             << "";
        // The name is split at its last dot: "week2.notes.pdf" gives the base "week2.notes" and
        // the extension "pdf".
        QTest::newRow("file") << "files:" + h + "week2.notes.pdf" << MessageContent::File
                              << h + "week2.notes.pdf"
                              << "week2.notes.pdf"
                              << "week2.notes"
                              << "pdf";
        QTest::newRow("file deeper") << "files:https://p.example/a/b/c/d.zip"
                                     << MessageContent::File << "https://p.example/a/b/c/d.zip"
                                     << "d.zip"
                                     << "d"
                                     << "zip";
        // The name is taken from the last segment of the address, so a harmless-looking
        // "report.pdf" before it cannot hide that an .exe would be saved.
        QTest::newRow("a name in the middle shows the saved one")
            << "files:" + h + "report.pdf/evil.exe" << MessageContent::File
            << h + "report.pdf/evil.exe"
            << "evil.exe"
            << "evil"
            << "exe";
        // The shown name gets ".download" added after "lnk", while the extension handed on for
        // saving is still plain "lnk".
        QTest::newRow("a shortcut")
            << "files:" + h + "syllabus.lnk" << MessageContent::File << h + "syllabus.lnk"
            << "syllabus.lnk.download"
            << "syllabus"
            << "lnk";
        QTest::newRow("file, short address")
            << "files:https://p.example/report.pdf" << MessageContent::File
            << "https://p.example/report.pdf"
            << "report.pdf"
            << "report"
            << "pdf";
        // The encoded slashes are decoded before the name is cut out: "..%2F..%2Fevil.txt" becomes
        // "../../evil.txt", whose last segment is "evil.txt". The address itself stays encoded.
        QTest::newRow("encoded slashes") << "files:" + h + "..%2F..%2Fevil.txt"
                                         << MessageContent::File << h + "..%2F..%2Fevil.txt"
                                         << "evil.txt"
                                         << "evil"
                                         << "txt";
        QTest::newRow("plain text") << "See you in class!" << MessageContent::Text << ""
                                    << ""
                                    << ""
                                    << "";
        QTest::newRow("empty") << "" << MessageContent::Text << ""
                               << ""
                               << ""
                               << "";
        QTest::newRow("long line") << QString(5000, 'w') << MessageContent::Text << ""
                                   << ""
                                   << ""
                                   << "";
        // The text holds an address ending in .png but does not start with "files:", so it is
        // neither an image nor markup.
        QTest::newRow("html stays text")
            << "<img src=https://x.example/a.png>" << MessageContent::Text << ""
            << ""
            << ""
            << "";
    }
    void content() {
        QFETCH(QString, text);
        QFETCH(MessageContent::Kind, kind);
        QFETCH(QString, address);
        QFETCH(QString, fileName);
        QFETCH(QString, base);
        QFETCH(QString, extension);
        const MessageContent c = MessageContent::of(text);
        QCOMPARE(c.kind, kind);
        QCOMPARE(c.address, address);
        QCOMPARE(c.fileName, fileName);
        // A plain text has nothing to save, so its save name is left unchecked. For the others, a
        // missing extension and an empty one count as equal here.
        if (kind != MessageContent::Text) {
            QCOMPARE(c.saveName.base, base);
            QCOMPARE(c.saveName.extension.value_or(QString()), extension);
        }
    }

    // The same attachment twice: its own name, then "(1)" before the extension; the indicator
    // while it runs, one toast each.
    void downloadTwice() {
        open();
        const QString address = chatAddress("timetable.png");
        QSignalSpy urls(m_controller, &ContactUsController::downloadingUrlsChanged);
        // dataChanged shows that the list marks the single row of this attachment and leaves the
        // other rows alone.
        QSignalSpy rows(m_controller->messageList(), &QAbstractItemModel::dataChanged);
        m_controller->downloadAttachment(address);
        // Checked without any wait: the address must be listed as soon as the call returns, so the
        // indicator appears at once.
        QCOMPARE(m_controller->downloadingUrls(), QStringList{address});
        QCOMPARE(rows.size(), 1); // the row showing that attachment
        QCOMPARE(m_controller->messageList()
                     ->rows()
                     .at(rows.first().at(0).toModelIndex().row())
                     .isDownloading,
                 true);
        // An empty list means the first download has finished; a second one started earlier would
        // overlap it.
        QTRY_COMPARE(m_controller->downloadingUrls(), QStringList());
        QVERIFY(download(address, "timetable", "png"));
        // The bracket sorts before the dot, so the second copy is listed first although it was
        // saved later.
        QCOMPARE(entries(documents()), QStringList({"timetable(1).png", "timetable.png"}));
        QFile saved(documents() + "/timetable.png");
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(saved.readAll().startsWith("\x89PNG"));
        QCOMPARE(toastTitles(), QStringList({kDownloaded, kDownloaded}));
        // Each download changes the list twice, once when its address goes in and once when it
        // comes out: 2 x 2 = 4.
        QCOMPARE(urls.size(), 4);
    }

    // Names from the thread stay plain names inside the Documents folder.
    void traversalNamesStayInside_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("saved");
        // Base and extension are joined by a dot, slashes become underscores, and a leading dot
        // becomes one too: "../../evil.sh" turns into ".._.._evil.sh" and then "_._.._evil.sh".
        QTest::newRow("parent steps") << "../../evil"
                                      << "sh"
                                      << "_._.._evil.sh";
        // Percent codes are not decoded at this point, so "%2F" stays as plain characters and only
        // the leading dot is replaced.
        QTest::newRow("encoded") << "..%2F..%2Fevil"
                                 << "txt"
                                 << "_.%2F..%2Fevil.txt";
        QTest::newRow("backslashes") << "..\\..\\evil"
                                     << "bat"
                                     << "_._.._evil.bat";
        // The extension is cleaned like the base, since its slashes could just as well lead out of
        // the folder.
        QTest::newRow("slash in extension") << "notes"
                                            << "pdf/../../x"
                                            << "notes.pdf_.._.._x";
        // An empty extension adds no dot at the end, and the replaced first dot keeps the saved
        // file from being hidden.
        QTest::newRow("hidden") << ".bashrc"
                                << ""
                                << "_bashrc";
    }
    void traversalNamesStayInside() {
        QFETCH(QString, base);
        QFETCH(QString, extension);
        QFETCH(QString, saved);
        open();
        // The same existing file is fetched for each row; only the name it should be saved under
        // differs.
        QVERIFY(download(chatAddress("week2-notes.pdf"), base, extension));
        QCOMPARE(entries(documents()), QStringList{saved});
        QDir parent(documents());
        QVERIFY(parent.cdUp());
        // The exact list above shows that the file is inside under its cleaned name; this looks
        // for a stray copy one level up.
        QCOMPARE(parent.entryList({"evil*"}, QDir::Files | QDir::Hidden), QStringList());
    }

    // A failed download leaves nothing and shows the error toast.
    void failedDownloadLeavesNothing_data() {
        QTest::addColumn<Fault>("fault");
        QTest::newRow("404") << Fault::httpStatus(404);
        QTest::newRow("dropped") << Fault::dropConnection();
    }
    void failedDownloadLeavesNothing() {
        QFETCH(Fault, fault);
        open();
        m_portal.setFault("/uploads/chat/week2-notes.pdf", fault);
        QVERIFY(!download(chatAddress("week2-notes.pdf"), "week2-notes", "pdf"));
        // The listing includes hidden files, so a partial download left under a dotted name would
        // show up here.
        QCOMPARE(entries(documents()), QStringList());
        QCOMPARE(toastTitles(), QStringList({kDownloadFailed}));
        QCOMPARE(m_controller->downloadingUrls(), QStringList());
    }

    // The session's token and device identity go with a download (and with the full-screen
    // image) only to the portal's own origin: not to another host, not over another scheme.
    void credentialsOnlyToThePortal_data() {
        QTest::addColumn<QString>("portalUrl"); // the portal address setting; <base> the portal
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("credentials");
        // The portal's port is known only once it listens, so the rows hold the placeholders
        // <base> and <port>, which the test fills in.
        QTest::newRow("same origin") << "<base>"
                                     << "<base>/uploads/chat/timetable.png" << true;
        QTest::newRow("another host")
            << "<base>"
            << "http://localhost:<port>/uploads/chat/timetable.png" << false;
        // Here the address stays on http while the setting says https with the same host and port,
        // so the scheme alone makes the difference.
        QTest::newRow("http, portal on https") << "https://127.0.0.1:<port>"
                                               << "<base>/uploads/chat/timetable.png" << false;
    }
    void credentialsOnlyToThePortal() {
        QFETCH(QString, portalUrl);
        QFETCH(QString, address);
        QFETCH(bool, credentials);
        open();
        const QString base = m_portal.baseUrl().toString();
        const QString port = QString::number(m_portal.baseUrl().port());
        address.replace("<base>", base).replace("<port>", port);
        portalUrl.replace("<base>", base).replace("<port>", port);
        // The controller hands out the credentials whatever the image's address is;
        // NetworkImage::headersFor then decides whether they go along, and that is compared below.
        const QVariantMap headers = m_controller->imageHeaders();
        QCOMPARE(headers.value("authorization").toString(),
                 "Bearer " + Session::instance().token());
        QCOMPARE(headers.value("Hardware-Id").toString(), Session::instance().hardwareId());

        AppSettings::instance().setPortalUrl(portalUrl);
        // Drops what was recorded while the view opened, so the single request expected below is
        // this download.
        m_portal.clearRequests();
        QVERIFY(download(address, "timetable", "png"));
        const QVariantMap imageHeaders = NetworkImage::headersFor(QUrl(address), headers);
        // Put back before the header comparisons, which leave the test at the first failure.
        AppSettings::instance().setPortalUrl(base);
        const QList<RecordedRequest> sent = m_portal.requests("/uploads/chat/timetable.png");
        QCOMPARE(sent.size(), 1);
        // The download and the full-screen image are held to the same expectation, so the two ways
        // of fetching an attachment cannot drift apart.
        QCOMPARE(sent.first().hasHeader("authorization"), credentials);
        QCOMPARE(sent.first().hasHeader("hardware-id"), credentials);
        QCOMPARE(imageHeaders.contains("authorization"), credentials);
        QCOMPARE(imageHeaders.contains("Hardware-Id"), credentials);
        if (credentials) {
            QCOMPARE(sent.first().header("authorization"),
                     "Bearer " + Session::instance().token().toUtf8());
        }
    }

    // The session's end stops a download on its way: nothing saved, no toast.
    void sessionEndStopsDownloads() {
        open();
        // Two seconds of real time keep the answer away long enough for the session to end in
        // between.
        m_portal.setFault("/uploads/chat/week2-notes.pdf", Fault::delay(2000));
        m_controller->downloadAttachment(chatAddress("week2-notes.pdf"));
        // The session must end after the request has reached the portal; ending it earlier would
        // not test a download under way.
        QTRY_COMPARE(m_portal.requests("/uploads/chat/week2-notes.pdf").size(), 1);
        // Read while the session is still on, so the check at the end looks into the folder the
        // download was meant for.
        const QString folder = documents();
        Session::instance().end();
        QCOMPARE(m_controller->downloadingUrls(), QStringList());
        // Gives a late answer time to do harm: a file or toast that came after the session's end
        // would be seen by the checks below.
        QVERIFY(test::waitForNetworkIdle());
        QCOMPARE(entries(folder), QStringList());
        QCOMPARE(toastTitles(), QStringList());
    }
};

// The test class has Q_OBJECT inside a .cpp file, so the moc file must be included after it for
// its meta-object code to be built.
QEMI_TEST_MAIN(TestContactUsController)
#include "test_contact_us_controller.moc"
