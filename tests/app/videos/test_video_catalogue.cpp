/*
 * Drives the video catalogue as the app does, by login events and tile openings, and compares what
 * the models show with the data a LocalPortal serves. Each test gets a new HomeController from
 * init; signIn loads the categories, open loads the lectures of one, and the helpers read the rows
 * back. Faults and held answers are set on the portal before the request they are meant for, and
 * the count of recorded requests tells a reload from a cached result. Those counts need a request
 * log that starts empty in each test.
 */
#include "app/data/models/video_catalogue.h"
#include "home_fixture.h"
#include "model_rows.h"
#include "test_waits.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

Q_DECLARE_METATYPE(Fault)

using namespace qemi;

// The video catalogue against the local portal: the categories after the profile, each
// category's lectures fetched once, strict records, failures tried again.
class TestVideoCatalogue : public QObject {
    Q_OBJECT

    LocalPortal m_portal;
    // Replaced by init before each test, so nothing read from it may be kept from one test to the
    // next.
    HomeController* m_home = nullptr;

    static constexpr const char* kVideos = "/api/categoryWise/Videos";

    // Works once per test, because it waits for exactly one categories request; later logins fire
    // the event directly. The loading flag also clears when the load fails, so tests with broken
    // answers can use this helper too. A failed wait returns from here and not from the calling
    // test.
    void signIn() {
        mainAppEventBus().fire(AppEvent::LoginSuccess);
        QTRY_COMPARE(m_portal.requests("/api/categories").size(), 1);
        QTRY_VERIFY(!m_home->catalogue()->isVideosLoading());
    }
    // Takes a fresh copy of the rows on each call. An index out of range gives an empty map, whose
    // numbers read as 0 and whose lists read as empty, so a check for emptiness alone does not
    // prove that the category exists.
    QVariantMap category(int i) const {
        return test::modelRows(m_home->catalogue()->videoCategories()).value(i).toMap();
    }
    QVariantList videos(int i) const { return category(i).value("videos").toList(); }
    int videoRequests() const { return m_portal.requests(kVideos).size(); }
    // Opens category i as a tile does and waits for the answer.
    void open(int i) {
        // The ids come from the row itself, as they would from a tile, so a wrong id in the model
        // shows up in the request.
        const QVariantMap c = category(i);
        m_home->catalogue()->getCategoryWiseVideos(c.value("categoryId").toInt(),
                                                   c.value("batchId").toInt(), i);
        // This relies on the loading flag being raised within the call above; if it came later,
        // the wait would end before the answer. For a category already loaded the wait ends at
        // once.
        QTRY_VERIFY(!m_home->catalogue()->isVideosLoading());
    }

private slots:
    void initTestCase() { QVERIFY(m_portal.listen()); }
    void init() { m_home = qemi::test::startHome(m_portal); }
    void cleanupTestCase() { qemi::test::resetAppState(); }

    void categoriesFollowTheProfile() {
        // Before the login event there is nothing to show.
        QVERIFY(test::modelRows(m_home->catalogue()->videoCategories()).isEmpty());
        signIn();
        QStringList titles;
        for (int i = 0; i < test::modelRows(m_home->catalogue()->videoCategories()).size(); ++i) {
            titles << category(i).value("title").toString();
            QVERIFY(videos(i).isEmpty());
        }
        // The titles are compared as an ordered list, because tiles are addressed by position
        // throughout.
        QCOMPARE(titles, (QStringList{"Getting Started", "HTML & CSS Fundamentals",
                                      "JavaScript Essentials", "Career Workshop"}));
        QCOMPARE(category(0).value("categoryId").toInt(), PortalSeed::categoryGettingStarted);
        QCOMPARE(category(0).value("batchId").toInt(), PortalSeed::batchId);
        QCOMPARE(category(2).value("batchId").toInt(), 0); // null batch_id
        QCOMPARE(videoRequests(), 0);                      // lectures only when opened
    }

    // A category without a batch is asked for with batch 0; the body's keys in order.
    void nullBatchIsSentAsZero() {
        signIn();
        // Index 2 is the category whose batch_id is null on the portal.
        open(2);
        const QList<RecordedRequest> sent = m_portal.requests(kVideos);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().method, QString("POST"));
        // Comparing raw bytes checks the order of the keys and that both values are sent as
        // numbers, which a comparison of parsed JSON would not do for the order.
        QCOMPARE(sent.first().body, QByteArray("{\"category_id\":33,\"batch_id\":0}"));
        QVERIFY(sent.first().header("authorization").startsWith("Bearer "));
    }

    void lecturesAreLoadedOnce() {
        signIn();
        // The spies are created after signIn, so the signals from loading the categories
        // themselves are not counted.
        QSignalSpy changed(m_home->catalogue(), &VideoCatalogueController::videoCategoriesChanged);
        QSignalSpy redrawn(m_home->catalogue()->videoCategories(),
                           &QAbstractItemModel::dataChanged);
        QSignalSpy rebuilt(m_home->catalogue()->videoCategories(), &QAbstractItemModel::modelReset);
        open(0);
        QCOMPARE(videoRequests(), 1);
        QCOMPARE(changed.size(), 1);
        // Only the opened category's row changes: every other tile keeps its state.
        QCOMPARE(redrawn.size(), 1);
        // The first argument of dataChanged is the top-left index, which names the row that was
        // redrawn.
        QCOMPARE(redrawn.first().at(0).value<QModelIndex>().row(), 0);
        // A model reset would make a view rebuild its tiles and lose their state.
        QCOMPARE(rebuilt.size(), 0);
        QCOMPARE(m_home->catalogue()->loadedCategoryIndices(), QList<int>{0});
        const QVariantList list = videos(0);
        QCOMPARE(list.size(), 3);
        const QVariantMap first = list.first().toMap();
        // A QVariantMap returns its keys sorted, so this checks the exact set of fields. The
        // portal's is_link is required when parsing but is not passed on here.
        QCOMPARE(first.keys(), (QStringList{"batchId", "categoryId", "description", "notes",
                                            "title", "videoId", "videoPath"}));
        QCOMPARE(first.value("videoId").toInt(), PortalSeed::videoWelcomeLecture);
        QCOMPARE(first.value("categoryId").toInt(), PortalSeed::categoryGettingStarted);
        // Only the end is compared, since the host and port belong to the running portal.
        QVERIFY(first.value("videoPath").toString().endsWith("/media/lectures/lecture-720p.mp4"));
        QVERIFY(first.value("notes").toString().endsWith("/media/notes/week1-html-notes.pdf"));
        // Null description and notes read as empty.
        QCOMPARE(list.at(1).toMap().value("notes").toString(), QString());
        QCOMPARE(list.at(2).toMap().value("description").toString(), QString());
        // Closing and reopening the tile costs nothing once loaded.
        open(0);
        open(0);
        QCOMPARE(videoRequests(), 1);
        QCOMPARE(changed.size(), 1);
        // Another category has its own request; the first keeps its lectures.
        open(1);
        QCOMPARE(videoRequests(), 2);
        QCOMPARE(videos(0).size(), 3);
        QCOMPARE(videos(1).size(), 2);
        // The index keeps naming the last category opened even though its loading has ended; the
        // separate flag tells whether anything is running.
        QCOMPARE(m_home->catalogue()->loadingCategoryIndex(), 1);
    }

    // Any failure leaves the category empty and not loaded; the next opening asks again.
    void failureIsTriedAgain_data() {
        QTest::addColumn<Fault>("fault");
        QTest::newRow("status 500") << Fault::httpStatus(500);
        QTest::newRow("not JSON") << Fault::malformedBody();
        QTest::newRow("connection dropped") << Fault::dropConnection();
        // The number in the path picks an entry of the data array. One bad record spoils the whole
        // answer: entries 0 and 2 are intact here, yet no lecture is kept.
        QTest::newRow("is_link missing") << Fault::withoutKey("data.1.is_link");
        QTest::newRow("is_link a string") << Fault::withValue("data.0.is_link", "no");
        QTest::newRow("title null") << Fault::withValue("data.2.title", QJsonValue::Null);
        // Null is refused for a lecture's batch_id, whereas a category may have it and then reads
        // as 0.
        QTest::newRow("batch_id null") << Fault::withValue("data.0.batch_id", QJsonValue::Null);
        QTest::newRow("data missing") << Fault::withoutKey("data");
        QTest::newRow("message missing") << Fault::withoutKey("message");
    }
    void failureIsTriedAgain() {
        QFETCH(Fault, fault);
        signIn();
        // The fault is used up by the first request, so the second opening gets the portal's
        // normal answer.
        fault.times = 1;
        m_portal.setFault(kVideos, fault);
        open(0);
        QCOMPARE(videoRequests(), 1);
        QVERIFY(videos(0).isEmpty());
        // Staying out of the loaded list is what lets the next opening send a request again.
        QVERIFY(m_home->catalogue()->loadedCategoryIndices().isEmpty());
        open(0);
        QCOMPARE(videoRequests(), 2);
        QCOMPARE(videos(0).size(), 3);
        QCOMPARE(m_home->catalogue()->loadedCategoryIndices(), QList<int>{0});
    }

    // The categories parse whole before the first is added: one bad entry leaves none.
    void brokenCategoriesLeaveTheCatalogueEmpty_data() {
        QTest::addColumn<Fault>("fault");
        QTest::newRow("bad date") << Fault::withValue("data.1.created_at", "yesterday");
        // Entry 3 is the last of four, so the three good ones before it would show if categories
        // were added while parsing.
        QTest::newRow("bad deleted_at") << Fault::withValue("data.3.deleted_at", "soon");
        QTest::newRow("type missing") << Fault::withoutKey("data.3.type");
        // The digits are those of a real id, but a string is not converted to a number.
        QTest::newRow("id a string") << Fault::withValue("data.0.id", "31");
        QTest::newRow("success missing") << Fault::withoutKey("success");
        QTest::newRow("status 500") << Fault::httpStatus(500);
    }
    void brokenCategoriesLeaveTheCatalogueEmpty() {
        QFETCH(Fault, fault);
        // The fault has to be in place before signIn, because the login event starts the request.
        m_portal.setFault("/api/categories", fault);
        signIn();
        QVERIFY(test::modelRows(m_home->catalogue()->videoCategories()).isEmpty());
    }

    // batch_id and deleted_at may be absent; a set deleted_at parses.
    void optionalCategoryKeys() {
        // The star stands for every entry, so no category carries a batch_id in this answer. The
        // value set on the next line is added to the same fault.
        Fault fault = Fault::withoutKey("data.*.batch_id");
        fault.setValues = {{"data.1.deleted_at", "2024-02-01T10:00:00.000000Z"}};
        m_portal.setFault("/api/categories", fault);
        signIn();
        // The category with a deletion date is still counted: the date is parsed but does not hide
        // the entry.
        QCOMPARE(test::modelRows(m_home->catalogue()->videoCategories()).size(), 4);
        QCOMPARE(category(0).value("batchId").toInt(), 0);
        open(0);
        // The default of -1 tells a key that is missing or not a number from a real 0.
        QCOMPARE(QJsonDocument::fromJson(m_portal.requests(kVideos).first().body)
                     .object()
                     .value("batch_id")
                     .toInt(-1),
                 0);
    }

    void emptyCatalogue() {
        // A valid answer with no entries has to end the loading state just as a filled one does.
        m_portal.setFault(
            "/api/categories",
            Fault::replaceBody("{\"success\":true,\"data\":[],\"message\":\"none\"}"));
        signIn();
        QVERIFY(test::modelRows(m_home->catalogue()->videoCategories()).isEmpty());
        QVERIFY(!m_home->catalogue()->isVideosLoading());
    }

    // Two categories opened at once: the indicator moves to the second; the single loading flag
    // clears when the first answer arrives; each answer fills only its own category.
    void twoCategoriesAtOnce() {
        signIn();
        // A held answer stays with the portal until release(). With times at 1 this applies to the
        // first lecture request, and the second is answered straight away.
        Fault slow = Fault::held();
        slow.times = 1;
        m_portal.setFault(kVideos, slow);
        QSignalSpy loading(m_home->catalogue(), &VideoCatalogueController::isVideosLoadingChanged);
        m_home->catalogue()->getCategoryWiseVideos(PortalSeed::categoryGettingStarted,
                                                   PortalSeed::batchId, 0);
        // The first request must have reached the portal before the second is sent, otherwise the
        // hold could fall on the wrong category.
        QTRY_COMPARE(videoRequests(), 1);
        m_home->catalogue()->getCategoryWiseVideos(PortalSeed::categoryHtmlCss, PortalSeed::batchId,
                                                   1);
        QCOMPARE(m_home->catalogue()->loadingCategoryIndex(), 1);
        QVERIFY(m_home->catalogue()->isVideosLoading());
        QTRY_COMPARE(videos(1).size(), 2);
        QVERIFY(!m_home->catalogue()->isVideosLoading()); // cleared by the first answer
        QVERIFY(videos(0).isEmpty());
        // Opening the slow one again while it is on its way sends nothing more.
        m_home->catalogue()->getCategoryWiseVideos(PortalSeed::categoryGettingStarted,
                                                   PortalSeed::batchId, 0);
        m_portal.release(kVideos);
        QTRY_COMPARE(videos(0).size(), 3);
        QCOMPARE(videoRequests(), 2);
        // The list follows the order of arrival, not the positions: category 1 was answered first,
        // category 0 after its release.
        QCOMPARE(m_home->catalogue()->loadedCategoryIndices(), (QList<int>{1, 0}));
    }

    // A second sign-in starts from an empty catalogue: indices match positions again.
    void secondSignInReloads() {
        signIn();
        open(0);
        // The event is fired directly because signIn waits for a total of one categories request,
        // and this is the second.
        mainAppEventBus().fire(AppEvent::LoginSuccess);
        // Waiting for the request comes before waiting for the flag, which is false from the
        // earlier load and could otherwise let the test run on too early.
        QTRY_COMPARE(m_portal.requests("/api/categories").size(), 2);
        QTRY_VERIFY(!m_home->catalogue()->isVideosLoading());
        // Four rows and not eight: the second load replaces the first.
        QCOMPARE(test::modelRows(m_home->catalogue()->videoCategories()).size(), 4);
        QCOMPARE(category(3).value("title").toString(), QString("Career Workshop"));
        QVERIFY(videos(0).isEmpty());
        open(0);
        // One request per session for the same category, because the lectures loaded before the
        // second login do not count any more.
        QCOMPARE(videoRequests(), 2);
    }

    // The info tabs and the notes download of the current lecture. The Download block shows
    // only under the Notes tab's own condition: an empty notes address gets no block.
    void lectureInfo_data() {
        // Tab 0 is Description and tab 1 is Notes. The first two flags say which tabs are offered,
        // the last two which block is shown under the selected tab. The underscore in
        // "description_" is needed because QFETCH declares a variable with the column's name, and
        // "description" is already taken.
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("descriptionTab");
        QTest::addColumn<bool>("notesTab");
        QTest::addColumn<bool>("description_");
        QTest::addColumn<bool>("download");
        const QString pdf = "https://p.example/media/notes/a.pdf";
        const QString folder = "https://p.example/public/notes";
        QTest::newRow("both, Description") << "D" << pdf << 0 << true << true << true << false;
        QTest::newRow("both, Notes") << "D" << pdf << 1 << true << true << false << true;
        // An address ending in "/public/notes" names the bare folder and counts as no notes. The
        // row with "/x/notes" shows that another folder called notes is not treated this way.
        QTest::newRow("empty notes folder")
            << "D" << folder << 1 << true << false << false << false;
        // The selection stays on Notes although that tab is gone, so neither block appears, not
        // even the description that exists.
        QTest::newRow("empty notes, Notes tab kept") << "D"
                                                     << "" << 1 << true << false << false << false;
        // The limit lies between two and three characters: "ab" offers no Notes tab, "abc" in the
        // next row offers the tab and the download.
        QTest::newRow("two characters") << ""
                                        << "ab" << 1 << false << false << false << false;
        QTest::newRow("three characters") << ""
                                          << "abc" << 1 << false << true << false << true;
        QTest::newRow("other /notes folder")
            << ""
            << "https://p.example/x/notes" << 1 << false << true << false << true;
        // The notes can be downloaded, but with tab 0 selected and no description there is nothing
        // to show.
        QTest::newRow("no description") << "" << pdf << 0 << false << true << false << false;
    }
    void lectureInfo() {
        QFETCH(QString, description);
        QFETCH(QString, notes);
        QFETCH(int, tab);
        QFETCH(bool, descriptionTab);
        QFETCH(bool, notesTab);
        QFETCH(bool, description_);
        QFETCH(bool, download);
        // A new controller has no current lecture, so neither tab is offered yet.
        QVERIFY(!m_home->catalogue()->showNotesTab());
        QVERIFY(!m_home->catalogue()->showDescriptionTab());
        QSignalSpy changed(m_home->catalogue(), &VideoCatalogueController::lectureInfoChanged);
        // The map has the same seven keys as the entries of a category's video list.
        const QVariantMap lecture{{"videoId", 900},
                                  {"title", "T"},
                                  {"batchId", 12},
                                  {"categoryId", 31},
                                  {"description", description},
                                  {"videoPath", m_portal.baseUrl().toString() + "/media/none.mp4"},
                                  {"notes", notes}};
        // Calling by name goes through the meta-object system and returns false when no invokable
        // method matches the name and argument type, so a renamed method fails here at run time.
        QVERIFY(QMetaObject::invokeMethod(m_home->catalogue(), "setCurrentVideo",
                                          Q_ARG(QVariantMap, lecture)));
        QVERIFY(QMetaObject::invokeMethod(m_home->catalogue(), "updateVideoInfoSelection",
                                          Q_ARG(int, tab)));
        // The number of signals for the two calls is left open; at least one is needed for a view
        // to update.
        QVERIFY(changed.size() >= 1);
        QCOMPARE(m_home->catalogue()->showDescriptionTab(), descriptionTab);
        QCOMPARE(m_home->catalogue()->showNotesTab(), notesTab);
        QCOMPARE(m_home->catalogue()->showDescription(), description_);
        QCOMPARE(m_home->catalogue()->showNotesDownload(), download);
        QVERIFY(QMetaObject::invokeMethod(m_home->catalogue(), "updateVideoInfoSelection",
                                          Q_ARG(int, 0)));
    }

    // A load that overlaps an earlier one: the earlier answer is dropped, nothing is appended
    // twice.
    void overlappingLoadsKeepOneCatalogue() {
        Fault slow = Fault::held();
        slow.times = 1;
        m_portal.setFault("/api/categories", slow);
        mainAppEventBus().fire(AppEvent::LoginSuccess);
        // The first request has to take the hold before the second login, so that the second load
        // is the one answered at once.
        QTRY_COMPARE(m_portal.requests("/api/categories").size(), 1);
        mainAppEventBus().fire(AppEvent::LoginSuccess);
        QTRY_COMPARE(m_portal.requests("/api/categories").size(), 2);
        QTRY_COMPARE(test::modelRows(m_home->catalogue()->videoCategories()).size(), 4);
        m_portal.release("/api/categories"); // the earlier answer arrives last
        // Without this wait the count below could be checked before the late answer had a chance
        // to add its rows; eight would mean that it did.
        QVERIFY(test::waitForNetworkIdle());
        QCOMPARE(test::modelRows(m_home->catalogue()->videoCategories()).size(), 4);
        QCOMPARE(category(3).value("title").toString(), QString("Career Workshop"));
    }

    // An answer that arrives after the session ended is dropped.
    void logoutDropsLateAnswers() {
        signIn();
        m_portal.setFault(kVideos, Fault::held());
        m_home->catalogue()->getCategoryWiseVideos(PortalSeed::categoryGettingStarted,
                                                   PortalSeed::batchId, 0);
        // The logout must come while the answer is held at the portal, so the test waits until the
        // hold is reported.
        QTRY_COMPARE(m_portal.heldCount(kVideos), 1);
        m_home->logOut();
        // Checked without waiting: logOut empties the catalogue before it returns.
        QVERIFY(test::modelRows(m_home->catalogue()->videoCategories()).isEmpty());
        m_portal.release(kVideos);
        QVERIFY(test::waitForNetworkIdle()); // the late answer arrives
        QVERIFY(test::modelRows(m_home->catalogue()->videoCategories()).isEmpty());
        // The late answer must not mark its category as loaded either, since index 0 would then be
        // skipped in the next session.
        QVERIFY(m_home->catalogue()->loadedCategoryIndices().isEmpty());
    }
};

QEMI_TEST_MAIN(TestVideoCatalogue)
#include "test_video_catalogue.moc"
