/*
 * Runs a PdfReader on real PDF files from the local portal's media folder and compares the state
 * it reports with known page counts, zoom factors and match positions. Each test builds an Open,
 * which joins document, search model and reader, then calls the reader as the view's controls
 * would and reads back its text, numbers and signals. Pages are zero-based in the calls and
 * one-based in the shown text. Loading is finished when Open is built, but a search runs in the
 * event loop, so tests wait for searchDone() before they read matches.
 */
#include "app/common/session/session.h"
#include "app/modules/documents/controllers/course_notes_controller.h"
#include "app/modules/documents/controllers/pdf_reader.h"
#include "app/modules/documents/controllers/pdf_view_memory.h"
#include "local_portal.h"

#include <QPdfDocument>
#include <QPdfSearchModel>
#include <QSignalSpy>
#include <QTest>

using namespace qemi;

namespace {

QString mediaFile(const QString& name) {
    return LocalPortal::defaultMediaDir() + "/" + name;
}

// A4 in points.
constexpr double kA4Width = 595.0;
constexpr double kA4Height = 842.0;

} // namespace

// The reading state of an open PDF on Qt PDF's own document and search model: the page field,
// the zoom steps and fits, the zoom remembered per document, and the search with its "n of m".
class TestPdfReader : public QObject {
    Q_OBJECT

    // A reader on the local portal's 300-page course reader, in an 800 × 600 view.
    struct Open {
        // Members are destroyed in reverse order, so the reader goes before the search model and
        // the document it works on. Keep this order.
        QPdfDocument document;
        QPdfSearchModel search;
        PdfReader reader;
        // The reader is never handed the document itself: it reaches it through the search model.
        // Memory, key and view size are set before load(), so they are in place when the pages
        // appear.
        explicit Open(const QString& name, PdfViewMemory* memory = nullptr,
                      const QString& key = {}) {
            search.setDocument(&document);
            reader.setMemory(memory);
            // Without a key the file name serves, so two Opens of the same name share one
            // remembered zoom.
            reader.setDocumentKey(key.isEmpty() ? name : key);
            reader.setViewport(QSizeF(800, 600));
            reader.setSearchModel(&search);
            document.load(mediaFile(name));
        }
    };

private slots:
    void pagesAndSizes() {
        Open open("notes/course-reader.pdf");
        QCOMPARE(open.reader.pageCount(), 300);
        // A4 is about 595.28 points wide, so both sides are rounded before they are compared.
        QCOMPARE(qRound(open.reader.largestPage().width()), qRound(kA4Width));
        QCOMPARE(open.reader.pageNumberText(), QString("1"));
        QCOMPARE(open.reader.pageCountText(), QString("of 300"));
    }

    // What the page field does with what is typed: a page, a number past either end, no number.
    void pageField_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("moves");
        // The zero-based page expected afterwards: typing "150" leads to 149.
        QTest::addColumn<int>("page");
        QTest::newRow("a page") << "150" << true << 149;
        QTest::newRow("spaces round it") << " 7 " << true << 6;
        QTest::newRow("past the end") << "999" << true << 299;
        // Zero would be page index -1. It is pulled up to the first page and still counts as a
        // move.
        QTest::newRow("before the start") << "0" << true << 0;
        QTest::newRow("negative") << "-4" << true << 0;
        // Twenty digits exceed even a 64-bit integer, so this is refused like a word, while 999 is
        // a readable number and is clamped to the last page, 299.
        QTest::newRow("huge") << "99999999999999999999" << false << 9;
        QTest::newRow("not a number") << "ten" << false << 9;
        QTest::newRow("empty") << "" << false << 9;
    }
    void pageField() {
        QFETCH(QString, typed);
        QFETCH(bool, moves);
        QFETCH(int, page);
        Open open("notes/course-reader.pdf");
        // Starting on page 9 tells a refused entry, which stays there, from one that lands on the
        // first page.
        open.reader.setCurrentPage(9);
        // The spy is attached after the starting page is set, so it counts only what goToPage()
        // emits.
        QSignalSpy requested(&open.reader, &PdfReader::pageRequested);
        QCOMPARE(open.reader.goToPage(typed), moves);
        QCOMPARE(open.reader.currentPage(), page);
        QCOMPARE(open.reader.pageNumberText(), QString::number(page + 1));
        QCOMPARE(requested.size(), moves ? 1 : 0);
        if (moves) {
            QCOMPARE(requested.first().first().toInt(), page);
        }
    }

    void pageKeysStopAtTheEnds() {
        Open open("notes/course-reader.pdf");
        open.reader.previousPage();
        QCOMPARE(open.reader.currentPage(), 0);
        open.reader.nextPage();
        QCOMPARE(open.reader.currentPage(), 1);
        open.reader.lastPage();
        QCOMPARE(open.reader.currentPage(), 299);
        open.reader.nextPage();
        QCOMPARE(open.reader.currentPage(), 299);
        open.reader.firstPage();
        QCOMPARE(open.reader.currentPage(), 0);
    }

    // The width fills the view at first and follows it; the whole page fits on "Fit page"; the
    // steps go from whatever the zoom is to the next step, and stop at the limits.
    void zoom() {
        Open open("notes/course-reader.pdf");
        // (800 - 24) / 595 is about 1.30. The lines below write the two margins as 24, so they
        // hold only while kFitMargin is 12.
        const double fitWidth = (800 - 2 * PdfReader::kFitMargin) / kA4Width;
        QCOMPARE(open.reader.zoomMode(), PdfViewMemory::FitWidth);
        QVERIFY(qAbs(open.reader.zoom() - fitWidth) < 0.01);
        open.reader.setViewport(QSizeF(500, 600));
        QVERIFY(qAbs(open.reader.zoom() - (500 - 24) / kA4Width) < 0.01);
        open.reader.fitPage();
        // The height is the tighter side here: 576 / 842 is 0.684, while the width would allow 476
        // / 595, or 0.80.
        QVERIFY(qAbs(open.reader.zoom() - (600 - 24) / kA4Height) < 0.01);
        QCOMPARE(open.reader.zoomText(), QString("68%"));

        open.reader.zoomIn(); // 0.684 → 0.75
        QCOMPARE(open.reader.zoomMode(), PdfViewMemory::Custom);
        QCOMPARE(open.reader.zoomText(), QString("75%"));
        // Either fit would give more than 100% in this view, so an unchanged 75% shows that no fit
        // was applied.
        open.reader.setViewport(QSizeF(900, 900)); // a chosen zoom stays as it is
        QCOMPARE(open.reader.zoomText(), QString("75%"));
        open.reader.zoomOut();
        open.reader.zoomOut();
        QCOMPARE(open.reader.zoomText(), QString("50%"));
        // More steps than are needed to reach the limit, so the surplus calls also show that
        // stepping at the limit changes nothing.
        for (int i = 0; i < 10; ++i) {
            open.reader.zoomOut();
        }
        QCOMPARE(open.reader.zoom(), PdfReader::kMinZoom);
        QVERIFY(!open.reader.canZoomOut());
        for (int i = 0; i < 30; ++i) {
            open.reader.zoomIn();
        }
        QCOMPARE(open.reader.zoom(), PdfReader::kMaxZoom);
        QVERIFY(!open.reader.canZoomIn());
        QVERIFY(open.reader.canZoomOut());
    }

    // The zoom of each document is taken up again when it opens again, until the session ends.
    void zoomRememberedPerDocument() {
        CourseNotesController notes;
        PdfViewMemory* memory = notes.pdfViewMemory();
        {
            // Each block destroys its reader before the next one opens, so a zoom that comes back
            // can only have come from the memory.
            Open open("notes/course-reader.pdf", memory);
            open.reader.zoomIn();
            open.reader.zoomIn();
        }
        QString chosen;
        {
            Open open("notes/course-reader.pdf", memory);
            QCOMPARE(open.reader.zoomMode(), PdfViewMemory::Custom);
            chosen = open.reader.zoomText();
            // The fit is about 130% in the 800-point view, and two steps up from there reach 175%.
            QCOMPARE(chosen, QString("175%"));
        }
        {
            // Another document opens fitted.
            Open other("notes/week1-html-notes.pdf", memory);
            QCOMPARE(other.reader.zoomMode(), PdfViewMemory::FitWidth);
            other.reader.fitPage();
        }
        {
            Open other("notes/week1-html-notes.pdf", memory);
            QCOMPARE(other.reader.zoomMode(), PdfViewMemory::FitPage);
        }
        // Ending a session empties the memory object itself: the reader below gets the same
        // pointer and opens fitted again.
        Session::instance().begin("a-token");
        Session::instance().end();
        Open open("notes/course-reader.pdf", memory);
        QCOMPARE(open.reader.zoomMode(), PdfViewMemory::FitWidth);
    }

    // Every match of the document is counted, the first at or after the page in view is chosen
    // (and shown), and next and previous go round the ends.
    void search_data() {
        QTest::addColumn<QString>("words");
        QTest::addColumn<int>("fromPage");
        // One entry for each match in document order, so a page with two matches is listed twice.
        // "chosen" is an index into this list, not a page, and is -1 when nothing matches.
        QTest::addColumn<QList<int>>("pages");
        QTest::addColumn<int>("chosen");
        QTest::newRow("from the start") << "selector" << 0 << QList<int>{4, 119, 119, 298} << 0;
        QTest::newRow("from the middle") << "selector" << 150 << QList<int>{4, 119, 119, 298} << 3;
        // The only match is on page 119, before page 200, so the choice wraps round to index 0.
        QTest::newRow("none after: the first") << "class selector" << 200 << QList<int>{119} << 0;
        QTest::newRow("any case") << "SELECTOR" << 0 << QList<int>{4, 119, 119, 298} << 0;
        QTest::newRow("no match") << "flexbox" << 0 << QList<int>{} << -1;
    }
    void search() {
        QFETCH(QString, words);
        QFETCH(int, fromPage);
        QFETCH(QList<int>, pages);
        QFETCH(int, chosen);
        Open open("notes/course-reader.pdf");
        // The page must be set before the words, because the choice of the first match starts from
        // it.
        open.reader.setCurrentPage(fromPage);
        QSignalSpy shown(&open.reader, &PdfReader::matchRequested);
        open.reader.setSearchText(words);
        QVERIFY(!open.reader.searchDone());
        QTRY_VERIFY(open.reader.searchDone());
        QList<int> found;
        for (int page = 0; page < open.reader.pageCount(); ++page) {
            for (int i = 0; i < open.reader.matchesOnPage(page).size(); ++i) {
                found << page;
            }
        }
        QCOMPARE(found, pages);
        QCOMPARE(open.reader.matchCount(), pages.size());
        QCOMPARE(open.reader.currentMatch(), chosen);
        // Leaves before the code below, which would index the list with -1 and divide by its size
        // of zero.
        if (chosen < 0) {
            QCOMPARE(open.reader.matchText(), QString("No matches"));
            QVERIFY(shown.isEmpty());
            return;
        }
        QCOMPARE(open.reader.matchText(), QString("%1 of %2").arg(chosen + 1).arg(pages.size()));
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().at(0).toInt(), pages.at(chosen));
        QCOMPARE(open.reader.currentPage(), pages.at(chosen));
        const QRectF box = shown.first().at(1).toRectF();
        QVERIFY(box.width() > 10 && box.height() > 5 && box.bottom() < kA4Height);

        open.reader.nextMatch();
        // From the last of four matches, (3 + 1) % 4 gives 0.
        const int next = (chosen + 1) % pages.size();
        QCOMPARE(open.reader.currentMatch(), next);
        QCOMPARE(open.reader.currentPage(), pages.at(next));
        open.reader.previousMatch();
        open.reader.previousMatch();
        // The first step back undoes nextMatch(), the second passes the chosen match. Adding the
        // size keeps the remainder from going negative: from 0 of 4 it gives 3.
        const int previous = (chosen - 1 + pages.size()) % pages.size();
        QCOMPARE(open.reader.currentMatch(), previous);
        QCOMPARE(open.reader.currentMatchPage(), pages.at(previous));
    }

    // New words start over; clearing them clears the marks.
    void searchAgain() {
        Open open("notes/course-reader.pdf");
        open.reader.setSearchText("selector");
        QTRY_VERIFY(open.reader.searchDone());
        open.reader.setSearchText("id selector");
        // This wait works because new words set searchDone() back to false at once; otherwise it
        // would pass on the old results.
        QTRY_VERIFY(open.reader.searchDone());
        QCOMPARE(open.reader.matchCount(), 1);
        QCOMPARE(open.reader.currentMatchPage(), 119);
        open.reader.setSearchText("");
        // Empty words need no search, so the state is done without a turn of the event loop.
        QVERIFY(open.reader.searchDone());
        QCOMPARE(open.reader.matchCount(), 0);
        // The text is empty here, unlike "No matches" for words that were searched for and not
        // found.
        QCOMPARE(open.reader.matchText(), QString());
        QVERIFY(open.reader.matchesOnPage(119).isEmpty());
    }
};

QTEST_MAIN(TestPdfReader)
#include "test_pdf_reader.moc"
