#include "app/core/manual_timing.h"
#include "app/core/registry.h"
#include "app/modules/videos/controllers/watch_report_outbox.h"
#include "app/modules/videos/player/seek_rules.h"
#include "playback_fixture.h"
#include "test_waits.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QStandardPaths>
#include <limits>

using namespace qemi;
using namespace qemi::test;

using Segments = QList<QPair<int, int>>;

// The 1-second sampling of the course position and the 60-second progress reports, on a clock
// the test moves. The course player's position reports are fed in, one per second of watching.
class TestProgressReport : public QObject {
    Q_OBJECT

    LocalPortal m_portal;
    HomeController* m_home = nullptr;
    std::unique_ptr<ManualTiming> m_timing;

    // Each entry is the position the player reports before the next tick.
    void watch(const QList<int>& positions) {
        for (int p : positions) {
            m_home->playback()->coursePlayer()->applyPosition(p);
            m_timing->advance(1000);
        }
    }
    static QList<int> span(int from, int to) {
        QList<int> list;
        for (int p = from; p <= to; ++p) {
            list << p;
        }
        return list;
    }
    static Segments segmentsOf(const QJsonArray& watching) {
        Segments s;
        for (const QJsonValue& v : watching) {
            s.append({v["start"].toInt(), v["end"].toInt()});
        }
        return s;
    }
    QList<Segments> received() const {
        QList<Segments> all;
        for (const ProgressReport& r : m_portal.progressReports()) {
            all << segmentsOf(r.watching);
        }
        return all;
    }
    // Lets the posts that are on their way arrive.
    void settle() { QVERIFY(test::waitForNetworkIdle()); }

private slots:
    void initTestCase() { QVERIFY(m_portal.listen()); }
    void init() {
        m_timing = std::make_unique<ManualTiming>();
        m_home = startHome(m_portal, m_timing.get());
        m_portal.clearRequests();
    }
    void cleanup() {
        resetAppState();
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/students")
            .removeRecursively();
        m_timing.reset();
    }

    void reports_data() {
        QTest::addColumn<QList<QList<int>>>("stretches");
        QTest::addColumn<QList<Segments>>("expected");

        QTest::newRow("straight through: no report")
            << QList<QList<int>>{span(0, 150)} << QList<Segments>{};
        QTest::newRow("0 to 30, then a jump to 200")
            << QList<QList<int>>{span(0, 30), span(200, 260)}
            << QList<Segments>{{{0, 30}, {200, 0}}};
        QTest::newRow("a jump under 5 seconds opens nothing")
            << QList<QList<int>>{span(0, 10), span(14, 80)} << QList<Segments>{};
        QTest::newRow("a jump of exactly 5 seconds opens a segment")
            << QList<QList<int>>{span(0, 10), span(15, 80)} << QList<Segments>{{{0, 10}, {15, 0}}};
        // A backward jump opens nothing; the next forward jump closes the open segment with the
        // position just before it, lower than the segment's start.
        QTest::newRow("backward jump")
            << QList<QList<int>>{span(0, 3), span(100, 105), span(50, 52), span(200, 260)}
            << QList<Segments>{{{0, 3}, {100, 52}, {200, 0}}};
        QTest::newRow("return to 0 drops the unreported segments")
            << QList<QList<int>>{span(0, 10), span(100, 105), span(0, 120)} << QList<Segments>{};
        // After a report the list is empty: the next jump only opens a segment, a second one
        // is needed before the next report.
        QTest::newRow("after a report, two jumps for the next")
            << QList<QList<int>>{span(0, 5), span(40, 100), span(300, 330), span(400, 460)}
            << QList<Segments>{{{0, 5}, {40, 0}}, {{300, 330}, {400, 0}}};
        QTest::newRow("one jump after a report: nothing more")
            << QList<QList<int>>{span(0, 5), span(40, 100), span(300, 420)}
            << QList<Segments>{{{0, 5}, {40, 0}}};
        QTest::newRow("a position of 1 changes nothing")
            << QList<QList<int>>{QList<int>{1, 1, 1}, span(1, 90)} << QList<Segments>{};
    }
    void reports() {
        QFETCH(QList<QList<int>>, stretches);
        QFETCH(QList<Segments>, expected);
        for (const QList<int>& stretch : stretches) {
            watch(stretch);
        }
        // Within the next 60 seconds whatever is due has gone out.
        watch(QList<int>(60, m_home->playback()->lastPositionSeconds()));
        settle();
        QCOMPARE(received(), expected);
        // The reporter clears what it sent: another minute with nothing new watched sends
        // nothing again.
        watch(QList<int>(60, m_home->playback()->lastPositionSeconds()));
        settle();
        QCOMPARE(received(), expected);
    }

    void sampling() {
        watch(span(0, 3));
        QCOMPARE(m_home->playback()->watchedSegments(),
                 (QVariantList{QVariantMap{{"start", 0}, {"end", 0}}}));
        QCOMPARE(m_home->playback()->lastPositionSeconds(), 3);
        watch({20});
        QCOMPARE(m_home->playback()->watchedSegments(),
                 (QVariantList{QVariantMap{{"start", 0}, {"end", 3}},
                               QVariantMap{{"start", 20}, {"end", 0}}}));
    }

    // A position past any real one (infinite, or huge) is sampled as the longest position the
    // program works with, never as a wrapped-around number of seconds.
    void samplingOfAnEndlessPosition() {
        watch(span(0, 3));
        m_home->playback()->coursePlayer()->applyPosition(std::numeric_limits<double>::infinity());
        m_timing->advance(1000);
        const int longest = static_cast<int>(SeekRules::maxSeconds);
        QCOMPARE(m_home->playback()->lastPositionSeconds(), longest);
        QCOMPARE(m_home->playback()->watchedSegments(),
                 (QVariantList{QVariantMap{{"start", 0}, {"end", 3}},
                               QVariantMap{{"start", longest}, {"end", 0}}}));
        watch({5});
        QCOMPARE(m_home->playback()->lastPositionSeconds(), 5);
    }

    // The body names the lecture, keys in the portal's order; without a lecture the ids are null.
    void bodyOfTheReport() {
        // A lecture that cannot open: the player reports no position of its own.
        QSignalSpy failed(m_home->playback()->coursePlayer(), &VideoPlayer::openFailed);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Error: "));
        m_home->catalogue()->setCurrentVideo(
            lecture(m_portal, PortalSeed::videoWelcomeLecture, "/media/lectures/none.mp4"));
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 20000);
        // The player's last reports of the failed opening.
        QTRY_VERIFY(!m_home->playback()->coursePlayer()->isLoaded());
        QTRY_COMPARE(m_home->playback()->coursePlayer()->position(), 0.0);
        watch(span(0, 30));
        watch(span(200, 240));
        settle();
        const QList<RecordedRequest> posted = m_portal.requests("/api/course/progress");
        QCOMPARE(posted.size(), 1);
        const QByteArray body = posted.first().body;
        const qsizetype b = body.indexOf("\"batch_id\""), c = body.indexOf("\"category_id\""),
                        v = body.indexOf("\"video_id\""), w = body.indexOf("\"watching\"");
        QVERIFY2(b >= 0 && b < c && c < v && v < w, body.constData());
        QVERIFY2(body.indexOf("\"start\"") < body.indexOf("\"end\""), body.constData());
        const ProgressReport report = m_portal.progressReports().first();
        QCOMPARE(report.batchId.toInt(), PortalSeed::batchId);
        QCOMPARE(report.categoryId.toInt(), PortalSeed::categoryHtmlCss);
        QCOMPARE(report.videoId.toInt(), PortalSeed::videoWelcomeLecture);
        QCOMPARE(segmentsOf(report.watching), (Segments{{0, 30}, {200, 0}}));
        QCOMPARE(posted.first().header("authorization"),
                 "Bearer " + Storage::getValue().value().toUtf8());
    }

    // A report that provably did not reach the portal is kept and arrives once when the portal
    // can be reached again; one that may have arrived is never sent again, so no watched second
    // counts twice.
    void reportThatDidNotArriveGoesAgain_data() {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("posts"); // requests the portal saw in the end
        QTest::addColumn<int>("taken"); // reports it took
        QTest::newRow("portal unreachable") << "unreachable" << 1 << 1;
        QTest::newRow("429") << "429" << 2 << 1;
        QTest::newRow("503") << "503" << 2 << 1;
        QTest::newRow("500: answered, not sent again") << "500" << 1 << 0;
        QTest::newRow("answer cut after the body was read") << "dropped" << 1 << 1;
    }
    void reportThatDidNotArriveGoesAgain() {
        QFETCH(QString, failure);
        QFETCH(int, posts);
        QFETCH(int, taken);
        const QString portalUrl = m_portal.baseUrl().toString();
        const QString path = "/api/course/progress";
        if (failure == "unreachable") {
            AppSettings::instance().setPortalUrl(
                QStringLiteral("http://127.0.0.1:%1").arg(closedPort()));
        } else if (failure == "dropped") {
            Fault fault = Fault::dropConnection();
            fault.times = 1;
            m_portal.setFault(path, fault);
        } else {
            Fault fault = Fault::httpStatus(failure.toInt());
            fault.times = 1;
            m_portal.setFault(path, fault);
        }
        auto* outbox = Registry::instance().find<WatchReportOutbox>();
        QSignalSpy changed(outbox, &WatchReportOutbox::waitingChanged);
        watch(span(0, 30));
        watch(span(200, 260)); // the report falls due and fails
        QTRY_VERIFY(!outbox->isSending());
        settle();
        // A minute later the portal can be reached again; the kept report goes within 15 s.
        AppSettings::instance().setPortalUrl(portalUrl);
        m_timing->advance(WatchReportOutbox::delayMs(1));
        QTRY_VERIFY(!outbox->isSending());
        settle();
        // Nothing more goes out later.
        watch(QList<int>(300, 260));
        settle();
        QCOMPARE(m_portal.requests(path).size(), posts);
        QCOMPARE(received(), QList<Segments>(taken, Segments{{0, 30}, {200, 0}}));
        QCOMPARE(outbox->waitingCount(), 0);
    }

    // Kept reports go oldest first, each its own post with its own lecture, before any newer
    // one; and they outlive the program: what is kept at the end goes at the next sign-in.
    void keptReportsGoOldestFirstAndAtTheNextStart() {
        QVERIFY(signIn(m_portal));
        auto* outbox = Registry::instance().find<WatchReportOutbox>();
        AppSettings::instance().setPortalUrl(
            QStringLiteral("http://127.0.0.1:%1").arg(closedPort()));
        WatchReportOutbox::Report first{1, 2, 31, {{0, 30}, {200, 0}}, 0, 0};
        WatchReportOutbox::Report second{1, 2, 32, {{0, 5}, {90, 0}}, 0, 0};
        outbox->send(first);
        QTRY_VERIFY(!outbox->isSending());
        outbox->send(second); // the kept one is tried again first, and fails again
        QTRY_VERIFY(!outbox->isSending());
        QCOMPARE(outbox->waitingCount(), 2);
        outbox->flush();
        QVERIFY(QFile::exists(outbox->filePath()));

        // The program ends and starts again with the portal back.
        resetAppState();
        m_home = startHome(m_portal, m_timing.get());
        QVERIFY(signIn(m_portal));
        QTRY_COMPARE(m_portal.progressReports().size(), 2);
        settle();
        QCOMPARE(m_portal.progressReports().at(0).videoId.toInt(), 31);
        QCOMPARE(m_portal.progressReports().at(1).videoId.toInt(), 32);
        QCOMPARE(received(), (QList<Segments>{{{0, 30}, {200, 0}}, {{0, 5}, {90, 0}}}));
        outbox = Registry::instance().find<WatchReportOutbox>();
        QCOMPARE(outbox->waitingCount(), 0);
        outbox->flush();
        QVERIFY(!QFile::exists(outbox->filePath()));
    }

    // A report kept for more than 7 days is dropped, never sent.
    void oldReportsAreDropped() {
        auto* outbox = Registry::instance().find<WatchReportOutbox>();
        AppSettings::instance().setPortalUrl(
            QStringLiteral("http://127.0.0.1:%1").arg(closedPort()));
        outbox->send({1, 2, 31, {{0, 30}, {200, 0}}, 0, 0});
        QTRY_VERIFY(!outbox->isSending());
        QCOMPARE(outbox->waitingCount(), 1);
        AppSettings::instance().setPortalUrl(m_portal.baseUrl().toString());
        m_timing->setNow(m_timing->nowMs() + WatchReportOutbox::kMaxAgeMs + 1);
        m_timing->advance(0);
        QTRY_COMPARE(outbox->waitingCount(), 0);
        settle();
        QCOMPARE(m_portal.progressReports().size(), 0);
    }

    void nullIdsWithoutALecture() {
        watch(span(0, 10));
        watch(span(30, 80));
        settle();
        QCOMPARE(m_portal.progressReports().size(), 1);
        const ProgressReport report = m_portal.progressReports().first();
        QVERIFY(report.batchId.isNull());
        QVERIFY(report.categoryId.isNull());
        QVERIFY(report.videoId.isNull());
    }
};

QEMI_TEST_MAIN(TestProgressReport)
#include "test_progress_report.moc"
