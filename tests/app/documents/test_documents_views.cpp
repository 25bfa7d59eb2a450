#include "../auth/page_process_support.h"
#include "../auth/web_test_support.h"
#include "app/common/download/save_rule.h"
#include "app/modules/documents/controllers/certificate_controller.h"
#include "app/modules/documents/controllers/course_notes_controller.h"
#include "app/modules/documents/controllers/files_controller.h"
#include "app/modules/home/controllers/static/sidebar_menu.h"
#include "app/modules/widgets/network_image.h"
#include "app/modules/widgets/toast_model.h"
#include "app/platform/image_printer.h"
#include "app/platform/page_process.h"
#include "home_window.h"
#include "recording_desktop.h"
#include "test_waits.h"
#include "window_test.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QPrinter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QUrlQuery>
#include <QWheelEvent>

using namespace qemi;

namespace {

constexpr int kFiles = 5;
constexpr int kCourseNotes = 7;
constexpr int kCertificate = 8;

} // namespace

// The documents pages in the whole window against the local portal: the files table with a
// download running, the notes, a PDF under the watermark, an office document in the viewer page
// (the local portal's stand-in for the viewer service), the certificate.
class TestDocumentsViews : public QObject, protected test::WindowTest {
    Q_OBJECT

    // The visible items of that name, and the first of them.
    void click(QQuickItem* item) {
        QVERIFY(item);
        test::clickItem(item);
    }
    void openSection(int id) {
        m_home->updateSidebarMenu(id, m_home->sidebarMenu().at(id).toMap());
        QVERIFY(test::waitForPageTransition(m_window, "homeNavigator"));
    }
    bool settled() { return test::waitForPageTransition(m_window, "rootNavigator", 10000); }
    void shoot(const QString& name) {
        for (int width : {1280, 500}) {
            QVERIFY(test::resizeWindow(m_window, width, 800));
            test::saveScreenshot(m_window, name + "-" + QString::number(width));
        }
        QVERIFY(test::resizeWindow(m_window, 1280, 800));
    }
    CourseNotesController* notes() { return Registry::instance().find<CourseNotesController>(); }
    // Opens a document of the notes by its address, as its card's "View" does.
    void view(const QString& filePath) {
        Document d;
        d.id = 990;
        d.fileName = "Chosen";
        d.filePath = filePath;
        d.description = "<p>x</p>";
        notes()->setSelectedDocument(d);
        Navigator::instance().toNamed(CourseNotesController::viewerRoute(d.documentType()));
        QVERIFY(settled());
    }
    // Back to the notes: the viewer page goes, with its document and its web view.
    void back() {
        Navigator::instance().back();
        QVERIFY(settled());
        QTRY_VERIFY(test::findItems(m_window, "viewPdfWidget").isEmpty() &&
                    test::findItems(m_window, "loadFilesWithWebview").isEmpty());
        QVERIFY(!test::findInWindows("documentWebView"));
    }
    QString portal(const QString& path) const { return m_portal.baseUrl().toString() + path; }
    // The item lies inside the window, whole (nothing cut off at the right or the bottom).
    bool insideWindow(QQuickItem* item) const {
        const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        return box.left() >= 0 && box.top() >= 0 && box.right() <= m_window->width() + 0.5 &&
               box.bottom() <= m_window->height() + 0.5;
    }
    // The newest toast card.
    QQuickItem* newestToast() const {
        return shown("toastCard").value(shown("toastCard").size() - 1);
    }
    QQuickItem* toastButton(QQuickItem* card, int index) const {
        return test::childNamed(card, "toastAction" + QString::number(index));
    }

private slots:
    void initTestCase() {
        QVERIFY(m_portal.listen());
        AppSettings::instance().setOfficeViewerHost(m_portal.baseUrl().toString());
        QVERIFY(openWindow());
    }
    void cleanupTestCase() { m_shell.app.reset(); }

    // The table with its rows, and the indicator on the row whose download runs.
    void filesTable() {
        openSection(kFiles);
        QTRY_COMPARE(shown("fileDownloadButton").size(), 7);
        QCOMPARE(shown("fileName").first()->property("text").toString(),
                 QString("Orientation Handbook"));
        QCOMPARE(shown("fileDate").first()->property("text").toString(), QString("01 Feb 24"));
        QVERIFY(shown("fileDownloading").isEmpty());
        m_portal.setFault("/api/users/files/download", Fault::delay(1500));
        click(shown("fileDownloadButton").at(1));
        QTRY_COMPARE(shown("fileDownloading").size(), 1);
        QCOMPARE(shown("fileDownloadButton").size(), 6);
        shoot("files-downloading");
        QTRY_VERIFY(test::toastTitles().contains(FilesController::kDownloaded));
        QTRY_VERIFY(shown("fileDownloading").isEmpty());
        m_portal.clearFaults();
        // The toast names the saved file; its "Open" hands the file's path to the desktop.
        test::RecordingDesktop desktop;
        QQuickItem* card = newestToast();
        QVERIFY(card);
        const QString detail = card->property("detail").toString();
        const QString path = QDir(SaveRule::documentsFolder()).filePath(detail);
        QVERIFY2(QFile::exists(path), qPrintable(path));
        QCOMPARE(toastButton(card, 0)->property("text").toString(), QString("Open"));
        QCOMPARE(toastButton(card, 1)->property("text").toString(), QString("Show in folder"));
        for (int width : {1280, 500}) {
            QVERIFY(test::resizeWindow(m_window, width, 800));
            QVERIFY(insideWindow(card));
            QVERIFY(insideWindow(toastButton(card, 1)));
            test::saveScreenshot(m_window, "files-downloaded-" + QString::number(width));
        }
        QVERIFY(test::resizeWindow(m_window, 1280, 800));
        click(toastButton(card, 0));
        QCOMPARE(desktop.calls, QStringList{"open " + path});
        QTRY_VERIFY(!test::toastTitles().contains(FilesController::kDownloaded));
    }

    // A section whose fetch failed shows its state with "Try again", which mends it.
    void failuresOfferTryAgain_data() {
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("failed");
        QTest::addColumn<QString>("retry");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("shot");
        QTest::newRow("files") << kFiles << "/api/users/files"
                               << "noFiles"
                               << "filesTryAgain"
                               << "filesTable"
                               << "files-empty";
        QTest::newRow("certificate") << kCertificate << "/api/users/certificates"
                                     << "certificateState"
                                     << "certificateTryAgain"
                                     << "certificateImage"
                                     << "certificate-failed";
        QTest::newRow("course notes") << kCourseNotes << "/api/document/files"
                                      << "notesError"
                                      << "notesTryAgain"
                                      << "noteCard"
                                      << "notes-failed";
    }
    void failuresOfferTryAgain() {
        QFETCH(int, section);
        QFETCH(QString, path);
        QFETCH(QString, failed);
        QFETCH(QString, retry);
        QFETCH(QString, content);
        QFETCH(QString, shot);
        m_portal.setFault(path, Fault::httpStatus(500));
        openSection(SidebarMenu::home);
        openSection(section);
        QTRY_VERIFY(one(failed));
        QVERIFY(test::waitForNetworkIdle());
        QVERIFY(!one(content));
        shoot(shot);
        m_portal.clearFaults();
        click(one(retry));
        QTRY_VERIFY(one(content));
        QVERIFY(!one(failed));
    }

    void certificate() {
        openSection(kCertificate);
        QTRY_VERIFY(one("certificateImage"));
        QTRY_COMPARE(one("certificateImage")->property("status").toInt(), int(NetworkImage::Ready));
        // The image went with the session's headers to the portal's own address.
        const QList<RecordedRequest> image =
            m_portal.requests("/media/certificates/certificate-1207.png");
        QVERIFY(!image.isEmpty());
        QVERIFY(image.last().header("authorization").startsWith("Bearer "));
        QVERIFY(!image.last().header("hardware-id").isEmpty());
        shoot("certificate");
        for (int width : {1280, 500}) {
            QVERIFY(test::resizeWindow(m_window, width, 800));
            for (const char* name : {"certificateSave", "certificatePrint", "certificateHeading"}) {
                QVERIFY2(one(name) && insideWindow(one(name)), name);
            }
            // The image below the buttons shows whole in the width of the page.
            QVERIFY(one("certificateImage")->width() <= width);
        }
        QVERIFY(test::resizeWindow(m_window, 1280, 800));

        // "Save": the file in Documents, named in the toast; from the keyboard, the toast's
        // "Show in folder" hands its path to the desktop.
        test::RecordingDesktop desktop;
        const int before =
            int(m_portal.requests("/media/certificates/certificate-1207.png").size());
        auto* controller = Registry::instance().find<CertificateController>();
        QSignalSpy saved(controller, &CertificateController::saved);
        click(one("certificateSave"));
        QVERIFY(!saved.isEmpty() || saved.wait(10000));
        const QString path = saved.first().first().toString();
        QCOMPARE(path,
                 QDir(SaveRule::documentsFolder()).filePath("certificate-web-development.png"));
        QCOMPARE(int(m_portal.requests("/media/certificates/certificate-1207.png").size()), before);
        QTRY_VERIFY(newestToast() && newestToast()->property("detail").toString() ==
                                         "certificate-web-development.png");
        shoot("certificate-saved");
        QQuickItem* show = toastButton(newestToast(), 1);
        // A screen reader names the button with the file it acts on.
        QAccessible::setActive(true);
        QAccessibleInterface* named = QAccessible::queryAccessibleInterface(show);
        QVERIFY(named);
        QCOMPARE(named->text(QAccessible::Name),
                 QString("Show certificate-web-development.png in folder"));
        show->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window, Qt::Key_Return);
        QCOMPARE(desktop.calls, QStringList{"show " + path});

        // "Print", the dialog answered for the test: the page goes to a PDF file.
        QTemporaryDir dir;
        ImagePrinter::setAutomaticAnswer([&dir](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(dir.filePath("certificate.pdf"));
            return true;
        });
        QSignalSpy printed(controller, &CertificateController::printed);
        click(one("certificatePrint"));
        QVERIFY(!printed.isEmpty() || printed.wait(10000));
        ImagePrinter::setAutomaticAnswer({});
        QCOMPARE(printed.first().first().toBool(), true);
        QVERIFY(QFileInfo(dir.filePath("certificate.pdf")).size() > 1000);
    }

    void notesList() {
        openSection(kCourseNotes);
        QTRY_COMPARE(shown("noteCard").size(), 3);
        QStringList labels;
        for (QQuickItem* label : shown("noteView")) {
            labels << label->property("text").toString();
        }
        QCOMPARE(labels, (QStringList{"View PDF", "View PPTX", "View DOCX"}));
        shoot("notes");
    }

    // "View PDF" opens the PDF under its 9 marks; going back and choosing another PDF shows
    // the new one.
    void pdfViewer() {
        click(shown("noteView").first());
        QVERIFY(settled());
        QTRY_VERIFY(one("pdfView"));
        QObject* document = one("pdfView")->property("document").value<QObject*>();
        QVERIFY(document);
        QCOMPARE(document->property("pageCount").toInt(), 3);
        QCOMPARE(one("pdfAddress")->property("text").toString(),
                 portal("/media/notes/week1-html-notes.pdf"));
        QCOMPARE(test::findItems(m_window, "watermarkMark").size(), 9);
        QVERIFY(!one("pdfError"));
        // Fetched without the session's headers.
        const QList<RecordedRequest> got = m_portal.requests("/media/notes/week1-html-notes.pdf");
        QVERIFY(!got.isEmpty());
        QVERIFY(!got.last().hasHeader("authorization"));
        QVERIFY(!got.last().hasHeader("hardware-id"));
        shoot("pdf-viewer");
        back();

        view(portal("/media/files/orientation-handbook.pdf"));
        QTRY_VERIFY(one("pdfView"));
        document = one("pdfView")->property("document").value<QObject*>();
        QCOMPARE(document->property("pageCount").toInt(), 2);
        QCOMPARE(one("pdfAddress")->property("text").toString(),
                 portal("/media/files/orientation-handbook.pdf"));
        back();
    }

    // The page that shows the chosen page's top, by its number.
    QQuickItem* pageShown(int index) const {
        for (QQuickItem* page : shown("pdfPage")) {
            const QRectF box = page->mapRectToScene(QRectF(0, 0, page->width(), page->height()));
            if (page->property("index").toInt() == index && box.bottom() > 0 &&
                box.top() < m_window->height()) {
                return page;
            }
        }
        return nullptr;
    }
    // A key for the window's focused item. Other suites' windows share the display: a window
    // that is not active has no focused item, so the window is made active first.
    void makeActive() {
        if (!m_window->isActive()) {
            m_window->requestActivate();
            QVERIFY(QTest::qWaitForWindowActive(m_window));
        }
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        makeActive();
        QTest::keyClick(m_window, key, modifiers);
    }
    void type(const QString& typed) {
        for (const QChar c : typed) {
            makeActive();
            QTest::keyClick(m_window, c.toLatin1());
        }
    }
    // The width of that page's paper, when the page is in view.
    double paperWidth(int index) const {
        QQuickItem* page = pageShown(index);
        QQuickItem* paper = page ? test::childNamed(page, "pdfPaper") : nullptr;
        return paper ? paper->width() : -1;
    }
    QString text(const QString& name) const {
        return one(name) ? one(name)->property("text").toString() : QString();
    }
    // A point of an item, in the window.
    QPoint at(QQuickItem* item, double x, double y) const {
        return item->mapToScene(QPointF(item->width() * x, item->height() * y)).toPoint();
    }

    // The reader on the 300-page course reader: only the pages near the view exist; the page
    // field, Page Down, End and Home move; Ctrl+F, Enter and Shift+Enter follow the matches
    // ("n of m") and Escape leaves the search without closing the page; the text the mouse
    // selects is copied by Ctrl+C; the zoom buttons and keys scale the pages round the same
    // place, and the zoom is kept for the document when it opens again.
    void pdfReader() {
        // The keys of the window (Ctrl+F and the others) go to the window the desktop made active.
        m_window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        view(portal("/media/notes/course-reader.pdf"));
        QTRY_COMPARE(text("pdfPageCount"), QString("of 300"));
        QTRY_VERIFY(!shown("pdfPageImage").isEmpty() &&
                    shown("pdfPageImage").first()->property("status").toInt() == 1);
        QVERIFY2(shown("pdfPage").size() < 10,
                 qPrintable(QString::number(shown("pdfPage").size())));
        QCOMPARE(text("pdfPageField"), QString("1"));

        click(one("pdfPageField"));
        press(Qt::Key_A, Qt::ControlModifier);
        type("150");
        press(Qt::Key_Return);
        QTRY_VERIFY(pageShown(149));
        QCOMPARE(text("pdfPageField"), QString("150"));
        QVERIFY2(shown("pdfPage").size() < 10,
                 qPrintable(QString::number(shown("pdfPage").size())));

        click(one("pdfView"));
        press(Qt::Key_PageDown);
        QTRY_COMPARE(text("pdfPageField"), QString("151"));
        QVERIFY(pageShown(150));
        press(Qt::Key_End);
        QTRY_COMPARE(text("pdfPageField"), QString("300"));
        press(Qt::Key_Home);
        QTRY_COMPARE(text("pdfPageField"), QString("1"));

        // Search: the first match from the page in view, then round the document.
        press(Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(one("pdfSearchField")->hasActiveFocus());
        type("selector");
        QTRY_COMPARE(text("pdfMatchText"), QString("1 of 4"));
        QTRY_VERIFY(one("pdfCurrentMatch") && insideWindow(one("pdfCurrentMatch")));
        QCOMPARE(text("pdfPageField"), QString("5"));
        QVERIFY(!shown("pdfMatchMark").isEmpty());
        shoot("pdf-reader-search");
        QVERIFY(one("pdfSearchField")->hasActiveFocus());
        press(Qt::Key_Return);
        QTRY_COMPARE(text("pdfMatchText"), QString("2 of 4"));
        QTRY_COMPARE(text("pdfPageField"), QString("120"));
        QTRY_VERIFY(one("pdfCurrentMatch") && insideWindow(one("pdfCurrentMatch")));
        press(Qt::Key_Return, Qt::ShiftModifier);
        QTRY_COMPARE(text("pdfMatchText"), QString("1 of 4"));
        press(Qt::Key_Escape);
        QTRY_COMPARE(text("pdfSearchField"), QString());
        QVERIFY(shown("pdfMatchMark").isEmpty());
        QVERIFY(one("viewPdfWidget"));
        QCOMPARE(text("pdfPageField"), QString("5"));

        // The mouse selects a stretch of a line of the first page; Ctrl+C copies it.
        press(Qt::Key_Home);
        QTRY_COMPARE(text("pdfPageField"), QString("1"));
        QQuickItem* page = pageShown(0);
        QVERIFY(page);
        QGuiApplication::clipboard()->clear();
        const QPoint from = at(page, 0.1, 0.2);
        QTest::mousePress(m_window, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 8; ++step) {
            QTest::mouseMove(m_window, from + QPoint(step * 40, 0));
        }
        QTest::mouseRelease(m_window, Qt::LeftButton, {}, from + QPoint(320, 0));
        QTRY_VERIFY(!shown("pdfSelectionMark").isEmpty());
        press(Qt::Key_C, Qt::ControlModifier);
        QTRY_VERIFY(!QGuiApplication::clipboard()->text().isEmpty());
        QVERIFY2(QString("Markup describes structure and styles describe looks; keep them apart "
                         "and both stay easy to change.")
                     .contains(QGuiApplication::clipboard()->text().simplified().left(12)),
                 qPrintable(QGuiApplication::clipboard()->text()));

        // Zoom: the buttons and keys scale the pages; the page in view stays.
        const QString fitted = text("pdfZoomText");
        const double width = paperWidth(0);
        click(one("pdfZoomIn"));
        QTRY_VERIFY(text("pdfZoomText") != fitted);
        QTRY_VERIFY(paperWidth(0) > width);
        QCOMPARE(text("pdfPageField"), QString("1"));
        click(one("pdfView"));
        press(Qt::Key_Minus, Qt::ControlModifier);
        press(Qt::Key_Minus, Qt::ControlModifier);
        QTRY_VERIFY(paperWidth(0) < width);
        QCOMPARE(text("pdfPageField"), QString("1"));
        // Ctrl and the wheel zoom as well; the wheel alone scrolls.
        const QString beforeWheel = text("pdfZoomText");
        const QPointF centre = at(one("pdfView"), 0.5, 0.5);
        QWheelEvent wheel(centre, m_window->mapToGlobal(centre), QPoint(), QPoint(0, 120),
                          Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QGuiApplication::sendEvent(m_window, &wheel);
        QTRY_VERIFY(text("pdfZoomText") != beforeWheel);
        QCOMPARE(text("pdfPageField"), QString("1"));
        const QString chosen = text("pdfZoomText");
        for (int width : {1280, 500}) {
            QVERIFY(test::resizeWindow(m_window, width, 800));
            for (const char* group : {"pdfPageGroup", "pdfZoomGroup", "pdfSearchGroup"}) {
                QVERIFY2(insideWindow(one(group)), group);
            }
            test::saveScreenshot(m_window, "pdf-reader-" + QString::number(width));
        }
        QVERIFY(test::resizeWindow(m_window, 1280, 800));
        back();

        // The same document opens again at the zoom chosen; another opens fitted.
        view(portal("/media/notes/week1-html-notes.pdf"));
        QTRY_COMPARE(text("pdfPageCount"), QString("of 3"));
        QCOMPARE(text("pdfZoomText"), fitted);
        back();
        view(portal("/media/notes/course-reader.pdf"));
        QTRY_COMPARE(text("pdfPageCount"), QString("of 300"));
        QCOMPARE(text("pdfZoomText"), chosen);
        click(one("pdfFitWidth"));
        QTRY_COMPARE(text("pdfZoomText"), fitted);
        back();
    }

    // A PDF that cannot be fetched or opened shows the error display under the marks.
    void pdfFailure_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("why");
        QTest::newRow("not found") << "/media/notes/nothing-here.pdf"
                                   << "the server answered with status 404";
        QTest::newRow("not a PDF") << "/media/notes/project-guidelines.docx"
                                   << "The file is not a readable PDF.";
    }
    void pdfFailure() {
        QFETCH(QString, path);
        QFETCH(QString, why);
        Document d;
        d.filePath = portal(path);
        notes()->setSelectedDocument(d);
        Navigator::instance().toNamed("/viewPdf");
        QVERIFY(settled());
        QTRY_VERIFY(one("pdfError"));
        QVERIFY(!one("pdfView"));
        QVERIFY(one("pdfErrorText")->property("text").toString().contains(why));
        QCOMPARE(test::findItems(m_window, "watermarkMark").size(), 9);
        back();
    }

    // The viewer service is given the document's address as one query value, and the page
    // runs the scripts of its type: A (the ribbon) for docx, doc and txt only; B (the menu) and
    // C (the notice) for every type.
    void officeViewer_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("ribbonRemoved");
        QTest::newRow("docx") << "/media/notes/project-guidelines.docx" << true;
        QTest::newRow("txt") << "/media/notes/reading-list.txt" << true;
        QTest::newRow("xlsx with & and #")
            << "/media/notes/report.final.xlsx?v=1&src=other#sheet2" << false;
        QTest::newRow("capital PDF") << "/media/notes/SCAN.PDF" << false;
    }
    void officeViewer() {
        QFETCH(QString, path);
        QFETCH(bool, ribbonRemoved);
        m_portal.clearRequests();
        view(portal(path));
        QTRY_VERIFY(one("documentWebView"));
        QVERIFY(one("watermark"));
        QCOMPARE(test::findItems(m_window, "watermarkMark").size(), 9);
        QObject* web = one("documentWebView");
        QVERIFY(test::waitForPage(web, "/op/view.aspx"));
        const QList<RecordedRequest> asked = m_portal.requests("/op/view.aspx");
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().query.queryItems(QUrl::FullyDecoded).size(), 1);
        QCOMPARE(asked.first().query.queryItemValue("src", QUrl::FullyDecoded), portal(path));
        // B and C have done their work; A, registered before them, has had its turn as well.
        QTRY_VERIFY_WITH_TIMEOUT(test::runScript(web,
                                                 "document.body.dataset.noticeClosed === 'yes' && "
                                                 "document.querySelector('div[style]') === null")
                                     .toBool(),
                                 10000);
        QCOMPARE(
            test::runScript(web, "document.getElementById('WACRibbonPanel') === null").toBool(),
            ribbonRemoved);
        if (QTest::currentDataTag() == QLatin1String("docx")) {
            shoot("office-viewer");
        }
        back();
    }

    // Where the window can hold another program's window, the viewer runs in a process of its
    // own: the document's address reaches it over its input, its window fills the panel under
    // the top bar once the document has loaded, and it ends with the page.
    void officeViewerInItsOwnProcess() {
        PageProcess::setProgram(QStringLiteral(QEMI_CLIENT_BIN));
        auto restore = qScopeGuard([] { PageProcess::setProgram({}); });
        m_portal.clearRequests();
        const QString path = "/media/notes/report.final.xlsx?v=1&src=other#sheet2";
        view(portal(path));
        QQuickItem* host = test::findItems(m_window, "documentPageHost").value(0);
        QVERIFY(host);
        QTRY_VERIFY_WITH_TIMEOUT(host->property("pageLoaded").toBool(), 30000);
        const qint64 pid = host->property("processId").toLongLong();
        QVERIFY(test::commandLineOf(pid).contains("DocumentPageWindow.qml"));
        QVERIFY(!test::commandLineOf(pid).contains("report.final"));
        QVERIFY(!test::findInWindows("documentWebView"));
        QVERIFY(!one("viewerLoading"));
        const QList<RecordedRequest> asked = m_portal.requests("/op/view.aspx");
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().query.queryItemValue("src", QUrl::FullyDecoded), portal(path));

        // The page's window lies in the panel, under the top bar, and follows the window's size.
        const auto inPanel = [this] {
            QQuickItem* panel = one("viewerPanel");
            const QRect where = panel->mapRectToScene(panel->boundingRect()).toAlignedRect();
            const QList<test::XWindow> inside = test::childWindowsOf(m_window->winId());
            return where.top() > 0 && inside.size() == 1 && inside.first().viewable &&
                   inside.first().geometry == where;
        };
        QTRY_VERIFY_WITH_TIMEOUT(inPanel(), 10000);
        QVERIFY(test::resizeWindow(m_window, 500, 800));
        QTRY_VERIFY_WITH_TIMEOUT(inPanel(), 10000);
        QVERIFY(test::resizeWindow(m_window, 1280, 800));

        const QList<qint64> family = test::descendantsOf(pid) << pid;
        back();
        QTRY_VERIFY_WITH_TIMEOUT(std::all_of(family.begin(), family.end(), test::processEnded),
                                 15000);
        QTRY_VERIFY(test::childWindowsOf(m_window->winId()).isEmpty());
    }

    // Closing the viewer while it still starts leaves nothing behind.
    void closeWhileStarting() {
        Document d;
        d.filePath = portal("/media/notes/project-guidelines.docx");
        notes()->setSelectedDocument(d);
        Navigator::instance().toNamed("/loadCourseNotes");
        Navigator::instance().back();
        QVERIFY(settled());
        QVERIFY(test::waitForFrame(m_window));
        QTRY_VERIFY(!test::findInWindows("loadFilesWithWebview"));
        QVERIFY(!test::findInWindows("documentWebView"));
    }
};

// A QApplication, as the program has: the certificate's print dialog is a widget, and with the
// widgets linked QtTest's keys reach the application as a QApplication.
QEMI_IMPORT_QML_MODULES
int main(int argc, char* argv[]) {
    qemi::test::isolateUserFolders();
    qemi::test::keepGraphicsDriverLoaded();
    qemi::prepareGuiPlatform();
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qemi"));
    QTEST_SET_MAIN_SOURCE_PATH
    TestDocumentsViews tc;
    return QTest::qExec(&tc, argc, argv);
}
#include "test_documents_views.moc"
