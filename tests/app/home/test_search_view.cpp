#include "app/common/events/reveal_requests.h"
#include "app/core/route_names.h"
#include "app/modules/contactus/controllers/contact_us_controller.h"
#include "app/modules/documents/controllers/course_notes_controller.h"
#include "app/modules/documents/controllers/files_controller.h"
#include "app/modules/home/home_routes.h"
#include "test_waits.h"
#include "window_test.h"

using namespace qemi;

// The header's search in the whole window against the local portal, used as a student uses it:
// typing in the field, the drop-down under it, the keys, and each kind of result opening what it
// names.
class TestSearchView : public QObject, protected test::WindowTest {
    Q_OBJECT

    SearchController* search() { return m_home->search(); }
    QQuickItem* field() {
        return one(m_window->width() > 900 ? "headerSearch" : "headerSearchNarrow");
    }
    QQuickItem* dropdownList() { return one("searchResultList"); }
    QString route() { return Navigator::instance().currentRoute(HomeRoutes::navigatorId); }
    // The student clicks into the field, types the query and waits for its results.
    void type(const QString& query, int rows) {
        QQuickItem* box = field();
        QVERIFY(box);
        QVERIFY(box->isEnabled());
        click(box);
        QTRY_VERIFY(box->hasActiveFocus());
        QTest::keySequence(m_window, QKeySequence::SelectAll);
        QTest::keyClick(m_window, Qt::Key_Backspace);
        for (const QChar c : query) {
            QTest::keyClick(m_window, c.toLatin1());
        }
        QTRY_VERIFY_WITH_TIMEOUT(!search()->isLoading(), 20000);
        QTRY_COMPARE(search()->query(), query);
        QTRY_VERIFY(!search()->isSearchPending()); // the rows are this query's
        QCOMPARE(search()->results()->rowCount(), rows);
        QTRY_VERIFY(dropdownList());
        QTRY_COMPARE(test::findItems(m_window, "searchResult", true).size(), rows);
    }
    void backHome() {
        search()->close();
        m_home->updateSidebarMenu(0, m_home->sidebarMenu().at(0).toMap());
        QTRY_COMPARE(route(), QString(Routes::homeSubView));
        QVERIFY(test::waitForPageTransition(m_window, "homeNavigator"));
    }
    // The item lies inside the window, whole.
    bool insideWindow(QQuickItem* item) const {
        const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        return box.left() >= 0 && box.top() >= 0 && box.right() <= m_window->width() + 0.5 &&
               box.bottom() <= m_window->height() + 0.5;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_portal.listen());
        QVERIFY(openWindow());
        // Typing goes to the window in front.
        m_window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        QVERIFY(test::waitForPageTransition(m_window, "rootNavigator", 10000));
    }
    void cleanupTestCase() { m_shell.app.reset(); }
    // Each test starts on the home page, whatever the last one opened.
    void cleanup() {
        QVERIFY(test::resizeWindow(m_window, 1280, 800));
        if (Navigator::instance().currentRoute(0) != QLatin1String(Routes::home)) {
            Navigator::instance().back();
            QVERIFY(test::waitForPageTransition(m_window, "rootNavigator", 10000));
        }
        backHome();
    }

    // Up and Down move the mark, stopping at the ends; Escape closes the drop-down and keeps the
    // text; typing opens it again; Enter opens the marked result and closes it.
    void keyboard() {
        type("welcome", 3);
        QCOMPARE(search()->currentRow(), 0);
        test::saveScreenshot(m_window, "search-1280");
        QTest::keyClick(m_window, Qt::Key_Up);
        QCOMPARE(search()->currentRow(), 0);
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(m_window, Qt::Key_Down);
        }
        QCOMPARE(search()->currentRow(), 2);
        QTest::keyClick(m_window, Qt::Key_Up);
        QCOMPARE(search()->currentRow(), 1);
        QQuickItem* marked = nullptr;
        for (QQuickItem* row : test::findItems(m_window, "searchResult", true)) {
            if (row->property("current").toBool()) {
                QVERIFY(!marked);
                marked = row;
            }
        }
        QVERIFY(marked);
        QCOMPARE(marked->property("title").toString(),
                 QString("Hello Ayesha, welcome to QEMI support! How can we help you?"));
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(!dropdownList());
        QVERIFY(!search()->resultsShown());
        QCOMPARE(field()->property("text").toString(), QString("welcome"));
        QTest::keyClick(m_window, Qt::Key_Backspace);
        QTRY_VERIFY(dropdownList());
        QTRY_COMPARE(search()->query(), QString("welcom"));
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_VERIFY(!dropdownList());
        QTRY_COMPARE(route(), QString(Routes::videosSubView));
        QTRY_VERIFY_WITH_TIMEOUT(m_home->playback()->coursePlayer()->playing(), 20000);
    }

    // Each kind of result opens what it names: a lecture plays on the video screen, a quiz's or
    // an assignment's section scrolls to its card, a note opens in its viewer, a file downloads,
    // the thread scrolls to the message.
    void resultsOpenTheirTargets_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("route");
        QTest::newRow("lecture") << "welcome course" << Routes::videosSubView;
        QTest::newRow("quiz") << "browser devtools" << Routes::quizSubView;
        QTest::newRow("assignment") << "flexbox" << Routes::assignmentSubView;
        QTest::newRow("note") << "week 1 html" << Routes::viewPdf;
        QTest::newRow("file") << "campus photo" << Routes::filesSubView;
        QTest::newRow("message") << "hello ayesha" << Routes::contactusSubView;
    }
    void resultsOpenTheirTargets() {
        QFETCH(QString, query);
        QFETCH(QString, route);
        type(query, 1);
        const QString tag = QTest::currentDataTag();
        if (tag == "note") {
            test::saveScreenshot(m_window, "search-note-1280");
        }
        // A click on the result opens it.
        click(test::findItems(m_window, "searchResult", true).first());
        // The viewers open over the whole window.
        const int navigator = tag == "note" ? 0 : HomeRoutes::navigatorId;
        QTRY_COMPARE_WITH_TIMEOUT(Navigator::instance().currentRoute(navigator), route, 10000);
        QVERIFY(test::waitForPageTransition(m_window, "homeNavigator", 10000));
        if (tag == "lecture") {
            QCOMPARE(m_home->catalogue()->currentVideo().value("videoId").toInt(), 501);
            QTRY_VERIFY_WITH_TIMEOUT(m_home->playback()->coursePlayer()->playing(), 20000);
        } else if (tag == "quiz") {
            // The last of the 8 cards, scrolled into view.
            QQuickItem* list = one("quizList");
            QVERIFY(list);
            QTRY_VERIFY(list->property("contentY").toReal() > 0);
        } else if (tag == "assignment") {
            QQuickItem* grid = one("assignmentGrid");
            QVERIFY(grid);
            QTRY_VERIFY(grid->property("contentY").toReal() > 0);
        } else if (tag == "note") {
            auto* notes = Registry::instance().find<CourseNotesController>();
            QVERIFY(notes->selectedDocument());
            QCOMPARE(notes->selectedDocument()->id, qint64(901));
        } else if (tag == "file") {
            QTRY_VERIFY_WITH_TIMEOUT(!m_portal.requests("/api/users/files/download").isEmpty(),
                                     10000);
            QCOMPARE(
                m_portal.requests("/api/users/files/download").last().query.queryItemValue("token"),
                QString("uf-90aa1d7e33"));
            QTRY_VERIFY_WITH_TIMEOUT(test::toastTitles().contains(FilesController::kDownloaded),
                                     10000);
        } else if (tag == "message") {
            // The oldest message, far from the newest the thread opens at.
            QQuickItem* thread = one("messageList");
            QVERIFY(thread);
            QTRY_VERIFY(!thread->property("atYEnd").toBool());
        }
        // The request was answered, not left waiting.
        for (auto target : {RevealRequests::Target::Quiz, RevealRequests::Target::Assignment,
                            RevealRequests::Target::CourseNote, RevealRequests::Target::UserFile,
                            RevealRequests::Target::Message}) {
            QTRY_VERIFY(!RevealRequests::instance().pending(target));
        }
    }

    // Under 900 pixels the field works in the wrapped header, and the drop-down fits the window.
    void narrowHeader() {
        QVERIFY(test::resizeWindow(m_window, 500, 800));
        type("zoe", 1);
        QQuickItem* list = dropdownList();
        QVERIFY(insideWindow(list));
        for (QQuickItem* row : test::findItems(m_window, "searchResultTitle", true)) {
            QVERIFY(insideWindow(row));
        }
        QCOMPARE(test::findItems(m_window, "searchResultTitle", true)
                     .first()
                     ->property("text")
                     .toString(),
                 QString("Week 2: Styling Slides"));
        test::saveScreenshot(m_window, "search-500");
        type("git", 2);
        test::saveScreenshot(m_window, "search-git-500");
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(!dropdownList());
    }
};

QEMI_TEST_MAIN(TestSearchView)
#include "test_search_view.moc"
