#include "app/common/session/session.h"
#include "app/common/storage/private_file.h"
#include "app/modules/videos/controllers/lecture_resume.h"
#include "playback_fixture.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

using namespace qemi;
using namespace qemi::test;

// Lectures start again where the student left them, with real libmpv playing the local
// portal's media: the place kept in the student's private file across the end of the session,
// a lecture watched to its end starting over, and the speed and volume of each student.
class TestLectureResume : public QObject {
    Q_OBJECT

    LocalPortal m_portal;
    HomeController* m_home = nullptr;
    const QString m_other = QStringLiteral("/media/lectures/lecture-360p.mp4");

    LectureResume* resume() const { return Registry::instance().find<LectureResume>(); }
    VideoPlayer* player() const { return m_home->playback()->coursePlayer(); }
    QVariantMap first() const {
        return lecture(m_portal, PortalSeed::videoWelcomeLecture, lecture720p);
    }
    QVariantMap second() const { return lecture(m_portal, PortalSeed::videoToolsSetup, m_other); }
    void openLecture(const QVariantMap& video) {
        QSignalSpy opened(player(), &VideoPlayer::opened);
        m_home->catalogue()->setCurrentVideo(video);
        QTRY_COMPARE_WITH_TIMEOUT(opened.size(), 1, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(player()->playing(), 20000);
    }
    // Moves the open lecture to at seconds (from its end when negative) and pauses it there.
    void leaveAt(double at) {
        QTRY_VERIFY_WITH_TIMEOUT(player()->duration() > 0, 20000);
        const double to = at < 0 ? player()->duration() + at : at;
        player()->seek(to);
        QTRY_VERIFY_WITH_TIMEOUT(player()->position() >= to, 20000);
        player()->pause();
        QTRY_VERIFY(!player()->playing());
    }
    QJsonObject savedFile() const {
        QFile file(resume()->filePath());
        return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object()
                                              : QJsonObject();
    }
    void signInAgain() {
        Session::instance().end();
        QVERIFY(signIn(m_portal));
    }

private slots:
    void initTestCase() { QVERIFY(m_portal.listen()); }
    void init() {
        m_home = startHome(m_portal);
        // Each test starts with no place kept: the file goes before the sign-in reads it.
        QFile::remove(PrivateFile::ofStudent(PortalSeed::studentId, "lectures.json"));
        QVERIFY(signIn(m_portal));
        QVERIFY(!resume()->keptPosition(PortalSeed::videoWelcomeLecture));
    }
    void cleanupTestCase() { resetAppState(); }

    void startingPlace_data() {
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("duration");
        QTest::addColumn<double>("start");
        QTest::newRow("01:40 of 05:00") << 100.0 << 300.0 << 95.0;
        QTest::newRow("in the first 5 s") << 4.0 << 300.0 << 0.0;
        QTest::newRow("just after 5 s") << 6.0 << 300.0 << 1.0;
        QTest::newRow("in the last 10 s") << 291.0 << 300.0 << 0.0;
        QTest::newRow("just before the last 10 s") << 289.0 << 300.0 << 284.0;
        QTest::newRow("length unknown") << 100.0 << 0.0 << 95.0;
    }
    void startingPlace() {
        QFETCH(double, left);
        QFETCH(double, duration);
        QFETCH(double, start);
        QCOMPARE(LectureResume::startFor(left, duration), start);
    }

    // Left at 00:20 and paused; after the session ended and began again (the places are read
    // back from the file), the lecture opens at 00:15. The file is the user's alone.
    void lectureResumesFiveSecondsBefore() {
        openLecture(first());
        leaveAt(20);
        const QJsonObject kept = savedFile()
                                     .value("lectures")
                                     .toObject()
                                     .value(QString::number(PortalSeed::videoWelcomeLecture))
                                     .toObject();
        QVERIFY2(kept.value("at").toDouble() >= 20 && kept.value("at").toDouble() < 22,
                 qPrintable(QString::number(kept.value("at").toDouble())));
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                QFileDevice::ReadOther | QFileDevice::WriteOther;
        QCOMPARE(QFile::permissions(resume()->filePath()) & others, QFileDevice::Permissions());
        signInAgain();
        openLecture(second()); // another lecture between
        // Every place the player reports after opening: it starts at 00:15 and plays on from
        // there, never through the seconds before.
        QList<double> reported;
        const QMetaObject::Connection watch =
            connect(player(), &VideoPlayer::positionChanged, this,
                    [this, &reported] { reported << player()->position(); });
        openLecture(first());
        QTRY_VERIFY_WITH_TIMEOUT(player()->position() >= 15, 20000);
        disconnect(watch);
        for (double at : reported) {
            QVERIFY2(at < 1 || (at >= 15 && at < 18), qPrintable(QString::number(at)));
        }
        // Leaving it for another keeps its new place too.
        openLecture(second());
        QVERIFY(resume()->keptPosition(PortalSeed::videoWelcomeLecture).value_or(0) >= 15);
    }

    // A lecture left in its last 10 seconds starts from the beginning.
    void lectureWatchedToTheEndStartsOver() {
        openLecture(first());
        leaveAt(-4);
        openLecture(second());
        openLecture(first());
        QVERIFY2(player()->position() < 3, qPrintable(QString::number(player()->position())));
    }

    // Each student keeps a speed and a volume; a student without them gets the player's own.
    void speedAndVolumeArePerStudent() {
        player()->setRate(1.5);
        player()->setVolume(60);
        signInAgain();
        QCOMPARE(player()->rate(), 1.5);
        QCOMPARE(player()->volume(), 60.0);
        m_portal.setFault("/api/profile", Fault::withValue("data.data.id", 2001));
        signInAgain();
        QCOMPARE(player()->rate(), 1.0);
        QCOMPARE(player()->volume(), 100.0);
        m_portal.clearFaults();
        signInAgain();
        QCOMPARE(player()->rate(), 1.5);
    }
};

QEMI_TEST_MAIN(TestLectureResume)
#include "test_lecture_resume.moc"
