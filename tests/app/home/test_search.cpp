#include "app/common/search/search_controller.h"
#include "app/common/search/search_index.h"
#include "app/common/session/session.h"
#include "app/core/manual_timing.h"
#include "home_fixture.h"
#include "test_waits.h"

#include <QSignalSpy>

using namespace qemi;
using search::Kind;

// The header's search against the local portal: what it finds for a query (across the kinds,
// ignoring case and accents, every word), how its results are marked, what it fetches and when,
// and what it forgets when the session ends.
class TestSearch : public QObject {
    Q_OBJECT

    LocalPortal m_portal;
    HomeController* m_home = nullptr;

    SearchController* search() { return m_home->search(); }
    // The search's copies are all loaded.
    void loadAll() {
        search()->activate();
        QTRY_VERIFY_WITH_TIMEOUT(!search()->isLoading(), 20000);
        for (int k = 0; k < search::kKindCount; ++k) {
            QVERIFY(search()->loader().isLoaded(static_cast<Kind>(k)));
        }
    }
    // The rows shown, as "Group: title".
    QStringList shownRows() {
        QStringList rows;
        for (const SearchResultModel::Row& row : search()->results()->rows()) {
            rows << row.group + ": " + row.title;
        }
        return rows;
    }
    QStringList find(const QString& query) {
        search()->setQuery(query);
        search()->searchNow();
        return shownRows();
    }
    // How many requests of the search's lists the portal received.
    int listRequests() {
        int n = 0;
        for (const char* path :
             {"/api/categories", "/api/categoryWise/Videos", "/api/quiz", "/api/assignment",
              "/api/document/files", "/api/users/files", "/api/contact/showMessage"}) {
            n += static_cast<int>(m_portal.requests(path).size());
        }
        return n;
    }

private slots:
    void initTestCase() { QVERIFY(m_portal.listen()); }
    void init() {
        m_home = test::startHome(m_portal);
        QVERIFY(test::signIn(m_portal));
    }
    void cleanup() { QVERIFY(test::waitForNetworkIdle()); }
    void cleanupTestCase() { test::resetAppState(); }

    // Queries against the portal's own data: each word must start a word of a title or a
    // description, case and accents aside; titles that hold every word come first in a group.
    void findsWhatMatchesEveryWord_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("accent folded: zoe finds Zoë")
            << "zoe" << QStringList{"Course notes: Week 2: Styling Slides"};
        QTest::newRow("accent and case in the query")
            << "ZOË" << QStringList{"Course notes: Week 2: Styling Slides"};
        QTest::newRow("one character")
            << "z" << QStringList{"Course notes: Week 2: Styling Slides"};
        QTest::newRow("several words, one in a description")
            << "html basics"
            << QStringList{"Quizzes: HTML Basics Check", "Course notes: Week 1: HTML Notes"};
        QTest::newRow("words in any order")
            << "check basics"
            << QStringList{"Quizzes: HTML Basics Check", "Course notes: Week 1: HTML Notes"};
        QTest::newRow("every kind it is in")
            << "git"
            << QStringList{"Quizzes: Git Fundamentals", "Assignments: Git Practice Repository"};
        QTest::newRow("lectures and messages")
            << "welcome"
            << QStringList{"Lectures: Welcome to the Course",
                           "Messages: Hello Ayesha, welcome to QEMI support! How can we help you?",
                           "Messages: You're welcome. Good luck with the quiz!"};
        QTest::newRow("a lecture of a category without a batch")
            << "variables" << QStringList{"Lectures: Values, Types and Variables"};
        QTest::newRow("a file") << "handbook" << QStringList{"Files: Orientation Handbook"};
        QTest::newRow("a note's HTML read as text")
            << "hand-in rules" << QStringList{"Course notes: Project Guidelines"};
        QTest::newRow("an attachment by its file's name")
            << "timetable" << QStringList{"Messages: Attachment: timetable.png"};
        QTest::newRow("the start of a word only") << "ing" << QStringList{};
        QTest::newRow("one word without a match") << "git zebra" << QStringList{};
        QTest::newRow("no match") << "qwerty" << QStringList{};
        QTest::newRow("only spaces and signs") << "  - ,  " << QStringList{};
    }
    void findsWhatMatchesEveryWord() {
        QFETCH(QString, query);
        QFETCH(QStringList, rows);
        loadAll();
        QCOMPARE(find(query), rows);
        QCOMPARE(search()->currentRow(), rows.isEmpty() ? -1 : 0);
        const bool words = !search::queryWords(query).isEmpty();
        QCOMPARE(search()->statusText().isEmpty(), !rows.isEmpty() || !words);
    }

    // The marked text is HTML the portal's text cannot break into: it is escaped, and only the
    // matching words are wrapped, whole characters with their accents.
    void marksMatchesInEscapedText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("html");
        QTest::newRow("accent") << "Zoë's palettes"
                                << "zoe" << QString::fromUtf8("<b>Zoë</b>'s palettes");
        QTest::newRow("combining accent") << QString::fromUtf8("Zoe\u0308 Lee") << "zoe lee"
                                          << QString::fromUtf8("<b>Zoe\u0308</b> <b>Lee</b>");
        QTest::newRow("sharp s") << QString::fromUtf8("Straße 7") << "strasse"
                                 << QString::fromUtf8("<b>Straße</b> 7");
        QTest::newRow("markup stays text")
            << "<img src=x onerror=alert(1)> & <b>bold</b>"
            << "bold img"
            << "&lt;<b>img</b> src=x onerror=alert(1)&gt; &amp; &lt;b&gt;<b>bold</b>&lt;/b&gt;";
        QTest::newRow("start of words only") << "Unprocessed process"
                                             << "process"
                                             << "Unprocessed <b>process</b>";
        QTest::newRow("prefix") << "Selectors"
                                << "sel"
                                << "<b>Sel</b>ectors";
        QTest::newRow("no match") << "a < b"
                                  << "zzz"
                                  << "a &lt; b";
        QTest::newRow("lines joined") << "one\ntwo"
                                      << "two"
                                      << "one <b>two</b>";
    }
    void marksMatchesInEscapedText() {
        QFETCH(QString, text);
        QFETCH(QString, query);
        QFETCH(QString, html);
        QCOMPARE(search::markedText(text, search::queryWords(query)), html);
    }

    // A long description shows a stretch around its first match, cut at words.
    void longTextShowsTheMatch() {
        const QString text =
            QString("word ").repeated(40) + "needle " + QString("tail ").repeated(40);
        const QString html = search::markedText(text, {"needle"}, 60);
        QVERIFY2(html.startsWith(QString::fromUtf8("…")), qPrintable(html));
        QVERIFY2(html.endsWith(QString::fromUtf8("…")), qPrintable(html));
        QVERIFY(html.contains("<b>needle</b>"));
        QVERIFY2(html.size() < 90, qPrintable(html));
    }

    // At most 8 results of a kind, those whose title matches first.
    void eightOfAKindTitlesFirst() {
        QList<search::Entry> entries;
        for (int i = 0; i < 20; ++i) {
            entries.append({Kind::Quiz, QString::number(i), QString("Quiz %1").arg(i),
                            i % 2 ? QString("about kites") : QString("about boats")});
        }
        entries.append({Kind::Quiz, "kites", "Kites and wind", "none"});
        search()->setEntries(Kind::Quiz, entries);
        const QStringList rows = find("kites");
        QCOMPARE(rows.size(), 8);
        QCOMPARE(rows.first(), QString("Quizzes: Kites and wind"));
        QCOMPARE(rows.at(1), QString("Quizzes: Quiz 1"));
        QCOMPARE(search()->index().find({"kites"}, 8).at(int(Kind::Quiz)).total, 11);
    }

    // The lists are fetched once per session, at the first use; searching then asks nothing of
    // the portal. The session's end forgets them with the query, and the next session fetches
    // them again.
    void fetchesOncePerSession() {
        QVERIFY(test::waitForNetworkIdle());
        const int before = listRequests(); // what the home screen itself asked for
        loadAll();
        const int fetched = listRequests();
        // The categories, the lectures of each of the 4, and the other 5 lists.
        QCOMPARE(fetched, before + 1 + 4 + 5);
        search()->activate();
        QCOMPARE(find("git").size(), 2);
        QCOMPARE(find("welcome").size(), 3);
        QVERIFY(test::waitForNetworkIdle());
        QCOMPARE(listRequests(), fetched);

        QSignalSpy shown(search(), &SearchController::resultsShownChanged);
        m_home->logOut();
        QTRY_VERIFY(!Session::instance().hasProfile());
        QCOMPARE(search()->index().size(), 0);
        QCOMPARE(search()->results()->rowCount(), 0);
        QCOMPARE(search()->query(), QString());
        QVERIFY(!search()->resultsShown());
        search()->activate(); // no student: nothing is asked
        QVERIFY(test::waitForNetworkIdle());
        QCOMPARE(listRequests(), fetched);
    }

    // A list that failed is asked for again when the field is next entered; the others are not.
    void failedListIsAskedAgain() {
        m_portal.setFault("/api/quiz", Fault::httpStatus(500));
        search()->activate();
        QTRY_VERIFY_WITH_TIMEOUT(!search()->isLoading(), 20000);
        QVERIFY(!search()->loader().isLoaded(Kind::Quiz));
        QCOMPARE(find("git"), QStringList{"Assignments: Git Practice Repository"});
        m_portal.clearFault("/api/quiz");
        const int before = listRequests();
        // A key does not ask again (a failing portal would get a request per key); entering
        // the field does.
        search()->setQuery("gi");
        QVERIFY(test::waitForNetworkIdle());
        QCOMPARE(listRequests(), before);
        search()->setQuery("git");
        search()->activate();
        QTRY_VERIFY_WITH_TIMEOUT(search()->loader().isLoaded(Kind::Quiz), 20000);
        QCOMPARE(listRequests(), before + 1);
        // The results shown follow what arrived.
        QCOMPARE(shownRows(), (QStringList{"Quizzes: Git Fundamentals",
                                           "Assignments: Git Practice Repository"}));
    }

    // The results follow the typing 150 ms after the last key; Up and Down stop at the ends,
    // Enter opens the current row and closes the drop-down, Escape closes it and keeps the query.
    void debouncesAndMoves() {
        ManualTiming timing;
        Timing::install(&timing);
        loadAll();
        search()->setQuery("w");
        timing.advance(100);
        search()->setQuery("we");
        timing.advance(100);
        search()->setQuery("welcome");
        QCOMPARE(search()->results()->rowCount(), 0);
        QVERIFY(search()->resultsShown());
        timing.advance(150);
        QCOMPARE(search()->results()->rowCount(), 3);
        QCOMPARE(search()->currentRow(), 0);
        search()->moveCurrent(-1);
        QCOMPARE(search()->currentRow(), 0);
        search()->moveCurrent(1);
        search()->moveCurrent(1);
        search()->moveCurrent(1);
        QCOMPARE(search()->currentRow(), 2);
        QCOMPARE(search()->results()->rows().at(2).current, true);
        QCOMPARE(search()->results()->rows().at(0).current, false);
        search()->close();
        QVERIFY(!search()->resultsShown());
        QCOMPARE(search()->query(), QString("welcome"));

        // Enter right after a key opens what that key finds, without waiting.
        QSignalSpy wanted(search(), &SearchController::itemWanted);
        search()->setQuery("git practice");
        search()->openCurrent();
        QCOMPARE(wanted.size(), 1);
        QCOMPARE(wanted.at(0).at(0).value<Kind>(), Kind::Assignment);
        QCOMPARE(wanted.at(0).at(1).toString(), QString("203"));
        QVERIFY(!search()->resultsShown());
        QVERIFY(test::waitForNetworkIdle());
        Timing::install(nullptr);
    }
};

QEMI_TEST_MAIN(TestSearch)
#include "test_search.moc"
