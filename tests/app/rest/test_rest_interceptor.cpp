/*
 * Checks what follows when the portal refuses a signed-in request. A prepared answer goes through
 * DioClient, whose interceptor reports through PortalEvents; SessionExpiry turns the reports into
 * toasts and the end of the session, and later into a change of screen and an erased store. The
 * test listens at both stages and logs them in m_reports and m_events, so the order can be
 * compared as plain lists. The delayed steps happen only when a test advances the fixture's clock.
 * One test leaves SessionExpiry out, to show that the reports alone change nothing.
 */
#include "app/common/rest/dio_client.h"
#include "app/common/rest/dio_interceptor.h"
#include "app/common/rest/endpoints.h"
#include "app/common/rest/portal_events.h"
#include "app/common/session/session.h"
#include "app/common/storage/storage.h"
#include "app/core/navigator.h"
#include "app/core/route_names.h"
#include "app/modules/widgets/toast_model.h"
#include "app/session_expiry.h"
#include "rest_fixture.h"
#include "test_environment.h"

#include <memory>

using namespace qemi;
using namespace qemi::test;

namespace {

const QString kQuiz = QString::fromLatin1(Endpoints::quiz);
// Must be the same text as in the JSON bodies of the tables below, which spell it out again inside
// raw strings.
const QString kDeviceMessage = QStringLiteral("This account is registered on another device.");

} // namespace

// The interceptor's reports of failed answers and the program's reactions to them
// (SessionExpiry): the toast, the session's end, the sign-in screen shown after 100 ms and the
// store erased after 1 s, checked on a manual clock.
class TestRestInterceptor : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void reactions_data();
    void reactions();
    void restLayerAloneOnlyReports_data();
    void restLayerAloneOnlyReports();
    void noReactionWithoutAnswer_data();
    void noReactionWithoutAnswer();

private:
    // Only prepares the portal's answer for the quiz path; the test sends the request itself
    // afterwards.
    void sendToFailingQuiz(int status, const QByteArray& body, const QByteArray& contentType);

    // The sequence of toasts and session ends, as "toast: text" and "return".
    QStringList m_events;
    // What the API client reported, as "message: text" and "refused".
    QStringList m_reports;
    // The order of these two matters: members are destroyed in reverse, so SessionExpiry goes
    // before the fixture, just as cleanup does it.
    std::unique_ptr<RestFixture> m_fx;
    std::unique_ptr<SessionExpiry> m_expiry;
};

// Builds the starting point of every row: signed in, two screens on the stack, empty logs. The
// listeners are connected after the sign-in and the navigation, so nothing from the preparation
// gets into the logs.
void TestRestInterceptor::init() {
    m_fx = std::make_unique<RestFixture>();
    QVERIFY(m_fx->start());
    m_fx->signIn();
    Navigator& nav = Navigator::instance();
    // Only names are compared on the navigation stack, so the routes get an empty URL and no
    // further content.
    const auto route = [](const char* name) {
        return RouteDef{QString::fromLatin1(name), QUrl(), nullptr, QStringLiteral("default"), {}};
    };
    nav.setRoutes({route(Routes::landingView), route(Routes::home), route(Routes::loginView)});
    // Two screens are opened so that a return to sign-in is visible as a replaced stack: landing
    // and home must both give way to the single login entry.
    nav.toNamed(QString::fromLatin1(Routes::landingView));
    nav.toNamed(QString::fromLatin1(Routes::home));
    m_events.clear();
    m_reports.clear();
    connect(&Session::instance(), &Session::ended, this,
            [this]() { m_events.append(QStringLiteral("return")); });
    // Logs the title of the first inserted row, so one toast per insertion is assumed.
    connect(&ToastModel::instance(), &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int) {
                m_events.append("toast: " + ToastModel::instance().titleAt(first));
            });
    // This log sits one stage before m_events: it shows what was reported, whether or not anything
    // reacts to it.
    PortalEvents& events = PortalEvents::instance();
    connect(&events, &PortalEvents::portalMessage, this,
            [this](const QString& text) { m_reports.append("message: " + text); });
    connect(&events, &PortalEvents::sessionRefused, this,
            [this]() { m_reports.append(QStringLiteral("refused")); });
    // The program's reactions, as MyApp installs them; restLayerAloneOnlyReports goes without.
    if (!QByteArray(QTest::currentTestFunction()).startsWith("restLayerAlone")) {
        // The condition goes by the name of the running slot. Another test without reactions must
        // also begin with restLayerAlone, or it gets a SessionExpiry.
        m_expiry = std::make_unique<SessionExpiry>();
    }
}

// The test object and the singletons live through all rows, so the connections must be cut here.
// Otherwise the next init would connect again and each event would be logged twice. SessionExpiry
// goes first, so that it cannot react while the fixture is taken down.
void TestRestInterceptor::cleanup() {
    m_expiry.reset();
    disconnect(&Session::instance(), nullptr, this, nullptr);
    disconnect(&PortalEvents::instance(), nullptr, this, nullptr);
    disconnect(&ToastModel::instance(), nullptr, this, nullptr);
    m_fx.reset();
}

void TestRestInterceptor::sendToFailingQuiz(int status, const QByteArray& body,
                                            const QByteArray& contentType) {
    Fault fault = Fault::replaceBody(body, contentType);
    fault.status = status;
    m_fx->portal.setFault(kQuiz, fault);
}

// The expected events show two independent triggers, an exact message and an exact reason, each
// with its own order of toast and return. Rows with an empty list are near misses that must stay
// silent.
void TestRestInterceptor::reactions_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QStringList>("events");
    const QByteArray json("application/json");
    const QStringList none;
    QTest::newRow("message only") << 401
                                  << QByteArray(R"({"success":false,"message":"Unauthenticated."})")
                                  << json << QStringList{"toast: Unauthenticated.", "return"};
    // The order is the reverse of the row above: the session ends first, and then the portal's
    // message is shown.
    QTest::newRow("reason only")
        << 403
        << QByteArray(
               R"({"success":false,"message":"This account is registered on another device.","reason":"INVALID_DEVICE"})")
        << json << QStringList{"return", "toast: " + kDeviceMessage};
    // The reason alone ends the session; with no message there is no text for a toast.
    QTest::newRow("reason without a message")
        << 403 << QByteArray(R"({"reason":"INVALID_DEVICE"})") << json << QStringList{"return"};
    // Neither trigger suppresses the other. The message gives toast and return, then the reason
    // gives return and toast, four events in all.
    QTest::newRow("both values: both reactions")
        << 401 << QByteArray(R"({"message":"Unauthenticated.","reason":"INVALID_DEVICE"})") << json
        << QStringList{"toast: Unauthenticated.", "return", "return", "toast: Unauthenticated."};
    // This row and the next show that the message must match to the letter: neither another case
    // nor a missing full stop is accepted.
    QTest::newRow("message in other letter case")
        << 401 << QByteArray(R"({"message":"unauthenticated."})") << json << none;
    QTest::newRow("message without the full stop")
        << 401 << QByteArray(R"({"message":"Unauthenticated"})") << json << none;
    QTest::newRow("reason in other letter case")
        << 403 << QByteArray(R"({"message":"x","reason":"invalid_device"})") << json << none;
    QTest::newRow("message that is not text")
        << 401 << QByteArray(R"({"message":["Unauthenticated."]})") << json << none;
    QTest::newRow("other error") << 422
                                 << QByteArray(R"({"message":"The quiz id field is required."})")
                                 << json << none;
    // Both trigger words occur in the text, but a body that is not JSON is not searched for them.
    QTest::newRow("non-JSON body")
        << 401 << QByteArray("message: Unauthenticated. reason: INVALID_DEVICE")
        << QByteArray("text/plain") << none;
    // The closing brace is missing, so the body does not parse and the message in it does not
    // count.
    QTest::newRow("JSON type, body not JSON")
        << 401 << QByteArray(R"({"message":"Unauthenticated.")") << json << none;
    QTest::newRow("JSON array body")
        << 401 << QByteArray(R"(["Unauthenticated."])") << json << none;
    // The message matches exactly, but the status is 200: only failed answers are examined.
    QTest::newRow("successful answer with the message")
        << 200 << QByteArray(R"({"success":true,"message":"Unauthenticated."})") << json << none;
}

void TestRestInterceptor::reactions() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(QStringList, events);
    sendToFailingQuiz(status, body, contentType);

    // The caller's own handling still sees the failure, after the interceptor's reactions.
    QStringList seenByCaller;
    QObject caller;
    bool done = false;
    DioClient().get(m_fx->address(kQuiz))->then(&caller, [&](const ApiResult& result) {
        // Copies the log at the moment the caller is told. Comparing the copy shows that the
        // reactions came first, and comparing m_events afterwards shows that none came later.
        seenByCaller = m_events;
        // A failed comparison leaves only this lambda. The flag done then stays false, so the wait
        // below fails as well and the test body does not go on.
        QCOMPARE(result.ok(), status == 200);
        QCOMPARE(result.statusCode, status);
        done = true;
    });
    QTRY_VERIFY(done);
    QCOMPARE(seenByCaller, events);
    QCOMPARE(m_events, events);

    const bool returns = events.contains("return");
    const QStringList before{QString::fromLatin1(Routes::landingView),
                             QString::fromLatin1(Routes::home)};
    const QStringList signIn{QString::fromLatin1(Routes::loginView)};
    Navigator& nav = Navigator::instance();
    // The steps probe both sides of each deadline. With delays of 100 and 1000 ms they are 99, 1,
    // 899 and 1, which reach exactly 100 and then exactly 1000.
    m_fx->timing.advance(DioInterceptor::kLoginDelayMs - 1);
    QCOMPARE(nav.stackNames(), before);
    m_fx->timing.advance(1);
    // The row with two returns ends the session twice, yet must still leave a single login entry
    // on the stack.
    QCOMPARE(nav.stackNames(), returns ? signIn : before);
    // The token must outlast the change of screen; it is erased only at the second deadline.
    QVERIFY(Storage::getValue().has_value());
    m_fx->timing.advance(DioInterceptor::kClearStorageDelayMs - DioInterceptor::kLoginDelayMs - 1);
    QVERIFY(Storage::getValue().has_value());
    m_fx->timing.advance(1);
    // Rows without a return keep their token past the deadline, so an ordinary error such as the
    // 422 does not sign the user out.
    QCOMPARE(Storage::getValue().has_value(), !returns);
    QCOMPARE(nav.stackNames(), returns ? signIn : before);
    // Nothing of the interceptor is left pending; the toasts keep their own lifetime timers.
    QCOMPARE(m_fx->timing.activeTimerCount(), ToastModel::instance().rowCount());
    QCOMPARE(m_events, events);
}

// These are the same triggers as in reactions_data, seen one stage earlier: "message" stands where
// a toast would follow and "refused" where the session would end.
void TestRestInterceptor::restLayerAloneOnlyReports_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("reports");
    QTest::newRow("message only") << QByteArray(R"({"message":"Unauthenticated."})")
                                  << QStringList{"message: Unauthenticated.", "refused"};
    QTest::newRow("reason: the refusal, then the message")
        << QByteArray(
               R"({"message":"This account is registered on another device.","reason":"INVALID_DEVICE"})")
        << QStringList{"refused", "message: " + kDeviceMessage};
    QTest::newRow("both values")
        << QByteArray(R"({"message":"Unauthenticated.","reason":"INVALID_DEVICE"})")
        << QStringList{"message: Unauthenticated.", "refused", "refused",
                       "message: Unauthenticated."};
}

// Without the program's SessionExpiry the API client reports, in order, and does nothing else:
// no toast, no navigation, the session and the stored token stay.
void TestRestInterceptor::restLayerAloneOnlyReports() {
    QFETCH(QByteArray, body);
    QFETCH(QStringList, reports);
    // Every row uses 401, also the device reason that reactions_data sends with 403, so the
    // reports follow from the body.
    sendToFailingQuiz(401, body, "application/json");
    // Taken before the request and compared at the end; an unchanged number shows that the session
    // was neither ended nor replaced.
    const quint64 generation = Session::instance().generation();

    QStringList reportedBeforeCaller;
    QObject caller;
    bool done = false;
    DioClient().get(m_fx->address(kQuiz))->then(&caller, [&](const ApiResult&) {
        reportedBeforeCaller = m_reports;
        done = true;
    });
    QTRY_VERIFY(done);
    QCOMPARE(reportedBeforeCaller, reports);
    // Twice the longer delay takes the clock past both deadlines, so a delayed step started by
    // mistake would have run by now.
    m_fx->timing.advance(DioInterceptor::kClearStorageDelayMs * 2);
    QCOMPARE(m_reports, reports);
    QVERIFY(m_events.isEmpty());
    QCOMPARE(ToastModel::instance().rowCount(), 0);
    QCOMPARE(
        Navigator::instance().stackNames(),
        QStringList({QString::fromLatin1(Routes::landingView), QString::fromLatin1(Routes::home)}));
    QVERIFY(Storage::getValue().has_value());
    QCOMPARE(Session::instance().generation(), generation);
    // Not even a timer may be left: there is no delayed step, and no toast whose lifetime would
    // need one.
    QCOMPARE(m_fx->timing.activeTimerCount(), 0);
}

void TestRestInterceptor::noReactionWithoutAnswer_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("refused connection") << "refused";
    QTest::newRow("time-out") << "time-out";
    QTest::newRow("connection dropped") << "drop";
}

// SessionExpiry is installed here, so a report would have visible effects. The empty logs show
// that a failure without an answer is not even reported, and a lost connection therefore never
// signs the user out.
void TestRestInterceptor::noReactionWithoutAnswer() {
    QFETCH(QString, kind);
    QString address = m_fx->address(kQuiz);
    DioClient::Options options;
    if (kind == "refused") {
        address = QStringLiteral("http://127.0.0.1:%1/api/quiz").arg(closedPort());
    } else if (kind == "time-out") {
        m_fx->portal.setFault(kQuiz, Fault::held());
        options.timeout = std::chrono::milliseconds(300);
    } else {
        m_fx->portal.setFault(kQuiz, Fault::dropConnection());
    }
    DioReply* reply = DioClient(options).get(address);
    if (kind == "time-out") {
        // The answer never comes; the time-out runs on the program's clock.
        QTRY_COMPARE(m_fx->portal.heldCount(kQuiz), 1);
        m_fx->timing.advance(300);
    }
    const ApiResult result = waitFor(reply);
    QVERIFY(!result.ok());
    QVERIFY(!result.hasResponse());
    // Well past both delays of 100 and 1000 ms, so the checks below also rule out late reactions.
    m_fx->timing.advance(2000);
    QVERIFY(m_events.isEmpty());
    QVERIFY(m_reports.isEmpty());
    // The two screens opened by init are still there, landing and home.
    QCOMPARE(Navigator::instance().stackNames().size(), 2);
    QVERIFY(Storage::getValue().has_value());
}

QEMI_TEST_MAIN(TestRestInterceptor)
#include "test_rest_interceptor.moc"
