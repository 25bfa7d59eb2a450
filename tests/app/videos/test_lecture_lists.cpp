/*
 * Drives the lecture screens with mouse clicks and checks them against a portal run by the test
 * itself. One portal serves the whole run, while init() gets a home controller for each test; a
 * test then signs in, puts a piece of QML on screen with show(), acts through click() and reads
 * the result with shown(). Replies arrive later, so what depends on them is awaited with the QTRY
 * macros, and plain comparisons follow for what must already hold by then. A fault that shapes a
 * reply has to be set before the request goes out.
 */
#include "app/modules/home/home_routes.h"
#include "app/modules/videos/controllers/lecture_rows.h"
#include "app/modules/widgets/toast_model.h"
#include "app/platform/platform_setup.h"
#include "home_fixture.h"
#include "model_rows.h"

#include <QFile>

#include <QQmlApplicationEngine>
#include <QQuickWindow>

Q_DECLARE_METATYPE(Fault)

using namespace qemi;
using qemi::test::EventLog;
using Kinds = QList<AppEvent::Kind>;

// The lecture lists (the sidebar's Videos entry and the lecture list page) and the video
// screen's states, each in a window of its own against the local portal.
class TestLectureLists : public QObject {
    Q_OBJECT

    LocalPortal m_portal;
    // Set by init() before each test and not deleted by this class.
    HomeController* m_home = nullptr;
    // Owns the window that m_window points to.
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow* m_window = nullptr;

    void signIn() {
        QVERIFY(qemi::test::signIn(m_portal));
        // Signing in starts the loading of the catalogue. Waiting for its end here lets a test
        // count on the categories at once.
        QTRY_VERIFY(!m_home->catalogue()->isVideosLoading());
    }
    // Shows one component alone in a 1280 x 800 window, whose "home" is the home controller.
    void show(const QByteArray& item) {
        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_engine->addImportPath("qrc:/");
        // "home" is a required property of the window, so it has to be handed over before
        // loadData() creates the window.
        m_engine->setInitialProperties({{"home", QVariant::fromValue(m_home)}});
        m_engine->loadData(
            "import QtQuick\nimport Qemi\nWindow { id: root; width: 1280; height: 800; "
            "visible: true\nrequired property HomeController home\n" +
                item + " }",
            QUrl("qrc:/test/lists.qml"));
        // QML with an error gives no root object; value(0) is then null, and the check below
        // fails.
        m_window = qobject_cast<QQuickWindow*>(m_engine->rootObjects().value(0));
        QVERIFY(m_window);
        // Mouse events are sent to a place in the window, so it has to be on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }
    // Gives the items as they are at this moment, so it has to be called again after a change.
    QList<QQuickItem*> shown(const QString& name) const {
        return qemi::test::findItems(m_window, name, true);
    }
    void click(QQuickItem* item) {
        QVERIFY(item);
        // The item's own coordinates start at its top left corner, but the click needs those of
        // the window.
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(m_window, Qt::LeftButton, {}, centre.toPoint());
    }
    QStringList rowTexts() const {
        QStringList texts;
        for (QQuickItem* t : shown("lectureRowText")) {
            texts << t->property("text").toString();
        }
        return texts;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_portal.listen());
        configureApplication();
    }
    void init() {
        m_home = qemi::test::startHome(m_portal);
        // Handles what the start has queued, so that it does not run in the middle of the test.
        QCoreApplication::processEvents();
    }
    void cleanup() {
        // The window goes with its engine, so the pointer to it is cleared right after.
        m_engine.reset();
        m_window = nullptr;
    }
    void cleanupTestCase() { qemi::test::resetAppState(); }

    void rowNumbers_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        // The position counts from 0 and the number shown from 1, padded to two digits but not cut
        // at three: 0 gives 01 and 99 gives 100.
        QTest::newRow("first") << 0 << "Welcome"
                               << " 01 - Welcome";
        QTest::newRow("tenth") << 9 << "Tenth"
                               << " 10 - Tenth";
        QTest::newRow("hundredth") << 99 << "Hundredth"
                                   << " 100 - Hundredth";
        // The title must come through as it is. With chained QString::arg() calls, a placeholder
        // inside a title already put in could be filled by a later argument.
        QTest::newRow("title with a placeholder") << 1 << "Costs %1 and %2"
                                                  << " 02 - Costs %1 and %2";
        QTest::newRow("empty title") << 2 << ""
                                     << " 03 - ";
    }
    void rowNumbers() {
        QFETCH(int, position);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QCOMPARE(LectureRows::numbered(position, title), text);
    }

    // Opening the entry shows the video screen; closing it fires CollapseExpansionTile; a
    // category opened in it stays open when its lectures arrive.
    void sidebarEntry() {
        signIn();
        show("SidebarWidget { width: 300; height: 800; home: root.home }");
        // Made before the click, so that it records the events from the start.
        EventLog events;
        QCOMPARE(shown("sidebarCategoryTile").size(), 0);
        click(shown("videosEntryHeader").value(0));
        QTRY_VERIFY(m_home->videoExpansionExpanded());
        QTRY_VERIFY(events.kinds.contains(AppEvent::SetVideo));
        QCOMPARE(events.kinds.first(), AppEvent::SetVideo);
        // Index 2 is the Videos entry in the sidebar's menu.
        QTRY_VERIFY(m_home->sidebarMenu().at(2).toMap().value("isSelected").toBool());
        QCOMPARE(Navigator::instance().currentRoute(HomeRoutes::navigatorId),
                 QString("/videosSubView"));
        QTRY_COMPARE(shown("sidebarCategoryTile").size(), 4);
        // Once the entry has opened all the way.
        QTRY_COMPARE(shown("expandableVideoButton").value(0)->property("openness").toDouble(), 1.0);

        // The click goes to the header's place at this moment, which is why the entry must have
        // finished opening.
        click(shown("sidebarCategoryTile").first()->findChild<QQuickItem*>("expansionTileHeader"));
        QTRY_COMPARE(rowTexts(), (QStringList{"Welcome to the Course", "Setting Up Your Tools",
                                              "A Tour of the Portal"}));
        QCOMPARE(m_portal.requests("/api/categoryWise/Videos").size(), 1);
        QVERIFY(shown("sidebarCategoryTile").first()->property("isExpanded").toBool());
        // Closing and opening the category again asks nothing more.
        QQuickItem* header =
            shown("sidebarCategoryTile").first()->findChild<QQuickItem*>("expansionTileHeader");
        click(header);
        QTRY_COMPARE(rowTexts(), QStringList{});
        click(header);
        QTRY_COMPARE(rowTexts().size(), 3);
        // Still the one request from before: lectures that were loaded once are kept.
        QCOMPARE(m_portal.requests("/api/categoryWise/Videos").size(), 1);

        // Emptied so that the comparison below shows one event and no other.
        events.kinds.clear();
        click(shown("videosEntryHeader").value(0));
        QTRY_VERIFY(!m_home->videoExpansionExpanded());
        QTRY_COMPARE(events.kinds, Kinds{AppEvent::CollapseExpansionTile});
        QTRY_COMPARE(shown("sidebarCategoryTile").size(), 0);

        // Another entry, or CollapseExpansionTile from elsewhere, closes it.
        m_home->toggleVideoExpansion(true);
        QTRY_VERIFY(m_home->sidebarMenu().at(2).toMap().value("isSelected").toBool());
        m_home->updateSidebarMenu(0, m_home->sidebarMenu().at(0).toMap());
        QVERIFY(!m_home->videoExpansionExpanded());
        // Opened directly, without a click, so that the event fired next is what has to close it.
        m_home->setVideoExpansionExpanded(true);
        mainAppEventBus().fire(AppEvent::CollapseExpansionTile);
        QTRY_VERIFY(!m_home->videoExpansionExpanded());
    }

    // The page: the indicator in the opened category's tile while its request runs, then its
    // numbered lectures; the tile stays open.
    void lecturePage() {
        signIn();
        Fault slow = Fault::delay(1500);
        // Only the first request is slowed down, by 1.5 seconds, which leaves time to see the
        // indicator. The category opened later is answered without the delay.
        slow.times = 1;
        m_portal.setFault("/api/categoryWise/Videos", slow);
        show("CourseExpandableVideoScreen { anchors.fill: parent; controller: root.home.catalogue "
             "}");
        QCOMPARE(shown("lectureVideosHeading").size(), 1);
        QCOMPARE(shown("noLectureVideos").size(), 0);
        const QList<QQuickItem*> tiles = shown("courseCategoryTile");
        QCOMPARE(tiles.size(), 4);
        click(tiles.at(1)->findChild<QQuickItem*>("expansionTileHeader"));
        QTRY_COMPARE(shown("categoryLoading").size(), 1);
        QVERIFY(tiles.at(1)->isAncestorOf(shown("categoryLoading").first()));
        QTRY_COMPARE_WITH_TIMEOUT(
            rowTexts(),
            (QStringList{" 01 - Your First Web Page", " 02 - Selectors and the Cascade"}), 5000);
        QCOMPARE(shown("categoryLoading").size(), 0);
        QVERIFY(tiles.at(1)->property("isExpanded").toBool());
        // Another category numbers from 01 again.
        click(tiles.at(0)->findChild<QQuickItem*>("expansionTileHeader"));
        // The tile opened before stays open, so the 5 rows are its 2 and the 3 of the first
        // category, which stand above them.
        QTRY_COMPARE(rowTexts().size(), 5);
        QCOMPARE(rowTexts().first(), QString(" 01 - Welcome to the Course"));
        // Picking a lecture plays it and shows the video screen; its row gets the marker.
        click(shown("lectureRow").value(3)); // " 01 - Your First Web Page"
        // Index 3 is the fourth row on the page. The three rows of the first category come before
        // it, so this is the first lecture of the second.
        QTRY_COMPARE(m_home->catalogue()->currentVideo().value("videoId").toInt(), 511);
        QTRY_COMPARE(Navigator::instance().currentRoute(HomeRoutes::navigatorId),
                     QString("/videosSubView"));
        // One marker in the whole window, although two categories are open.
        QTRY_COMPARE(shown("currentLectureMarker").size(), 1);
        QVERIFY(shown("lectureRow").value(3)->isAncestorOf(shown("currentLectureMarker").first()));
    }

    void emptyCatalogue() {
        // This is a successful reply with an empty list, not a failed request. It has to be set
        // before signIn(), because signing in loads the categories.
        m_portal.setFault("/api/categories",
                          Fault::replaceBody("{\"success\":true,\"data\":[],\"message\":\"-\"}"));
        signIn();
        // The two screens stand side by side, each on one half of the 1280 pixels, so both are
        // checked against the same empty catalogue.
        show("Item { anchors.fill: parent\n"
             "  CourseExpandableVideoScreen { width: 640; height: 800;\n"
             "    controller: root.home.catalogue }\n"
             "  VideoSubView { x: 640; width: 640; height: 800;\n"
             "    controller: root.home.catalogue } }");
        QCOMPARE(shown("noLectureVideos").size(), 1);
        QCOMPARE(shown("courseCategoryTile").size(), 0);
        QCOMPARE(shown("videosEmptyText").value(0)->property("text").toString(),
                 QString("No Videos Found"));
    }

    // The video screen with a lecture: the watermarked video area, the info tabs of that
    // lecture, and the notes download under the Notes tab only where there are notes.
    void videoScreenWithLecture() {
        signIn();
        // The video screen is shown here without the category tiles, so the lectures are requested
        // directly instead of by a click.
        m_home->catalogue()->getCategoryWiseVideos(PortalSeed::categoryGettingStarted,
                                                   PortalSeed::batchId, 0);
        QTRY_COMPARE(m_home->catalogue()->loadedCategoryIndices(), QList<int>{0});
        // Row 0 of the model is the category just loaded, and its "videos" hold the lectures that
        // pick() hands over below.
        const QVariantList lectures = test::modelRows(m_home->catalogue()->videoCategories())
                                          .value(0)
                                          .toMap()
                                          .value("videos")
                                          .toList();
        show("VideoSubView { anchors.fill: parent; controller: root.home.catalogue }");
        const auto pick = [this](const QVariant& lecture) {
            // The method is called by name with a QVariantMap. A call that cannot be made, as when
            // no method fits, returns false and fails the test.
            QVERIFY(QMetaObject::invokeMethod(m_home->catalogue(), "setCurrentVideo",
                                              Q_ARG(QVariantMap, lecture.toMap())));
        };
        pick(lectures.at(0)); // description and notes
        QTRY_COMPARE(shown("videoArea").size(), 1);
        QCOMPARE(shown("videoArea").first()->height(), 550.0);
        QTRY_COMPARE(shown("watermarkMark").size(), 16);
        QCOMPARE(shown("descriptionTabButton").size(), 1);
        QCOMPARE(shown("notesTabButton").size(), 1);
        QCOMPARE(shown("lectureDescription").size(), 1);
        // The description is shown first; the download appears once the Notes tab is chosen.
        QCOMPARE(shown("notesDownloadBlock").size(), 0);
        click(shown("notesTabButton").first());
        QTRY_COMPARE(m_home->catalogue()->selectedVideoInfoTab(), 1);
        QTRY_COMPARE(shown("notesDownloadButton").size(), 1);
        QCOMPARE(shown("lectureDescription").size(), 0);
        click(shown("notesDownloadButton").first());
        QTRY_VERIFY(!m_home->catalogue()->isDownloading());
        QTRY_COMPARE(ToastModel::instance().rowCount(), 1);
        QVERIFY(QFile::exists(m_home->catalogue()->documentsPath() + "/week1-html-notes.pdf"));

        pick(lectures.at(1)); // a description, no notes: the Notes tab stays selected
        QTRY_COMPARE(shown("notesTabButton").size(), 0);
        QCOMPARE(shown("descriptionTabButton").size(), 1);
        // The chosen tab belongs to the catalogue and not to the lecture, so it outlasts the
        // change. With 1 kept and no Notes tab there, neither the notes nor the description is
        // shown.
        QCOMPARE(m_home->catalogue()->selectedVideoInfoTab(), 1);
        QCOMPARE(shown("notesDownloadBlock").size(), 0);
        QCOMPARE(shown("lectureDescription").size(), 0);

        pick(lectures.at(2)); // no description, the empty notes folder: no tab bar
        QTRY_COMPARE(shown("videoInfoTabBar").size(), 0);
        QCOMPARE(shown("videoArea").size(), 1);
    }

    // The video screen before a lecture is picked: the indicator while the catalogue loads,
    // then what to do.
    void videoScreenStates() {
        // A second of delay keeps the loading state long enough to be seen.
        m_portal.setFault("/api/categories", Fault::delay(1000));
        show("VideoSubView { anchors.fill: parent; controller: root.home.catalogue }");
        // Fired directly instead of calling signIn(), which waits until the loading has ended,
        // when the indicator would be gone. The screen is already showing, so it meets the loading
        // from its start.
        mainAppEventBus().fire(AppEvent::LoginSuccess);
        QTRY_VERIFY(m_home->catalogue()->isVideosLoading());
        QTRY_COMPARE(shown("videosLoading").size(), 1);
        QCOMPARE(shown("videosEmptyText").size(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!m_home->catalogue()->isVideosLoading(), 5000);
        QCOMPARE(shown("videosLoading").size(), 0);
        // The catalogue has categories this time, so the text asks for a choice and differs from
        // the "No Videos Found" of an empty one.
        QCOMPARE(shown("videosEmptyText").value(0)->property("text").toString(),
                 QString("Select your video to play"));
    }
};

QEMI_TEST_MAIN(TestLectureLists)
#include "test_lecture_lists.moc"
