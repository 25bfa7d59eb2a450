// The PDF reader on the local portal's 300-page course reader, in the program's whole window:
//   first page   from asking for the viewer page to the first page drawn (fetch, open, draw)
//   far page     from the page field's jump to page 150 to that page drawn
//   scroll       end to end a view at a time: each step's time to its pages drawn, and the most
//                pages that existed (laid out) and were drawn at once
//   memory       PSS growth over the round's start: with the first page, after the scroll, just
//                after closing, and at rest 3 s later
//   at rest      the process's CPU share while the reader sits on its last page
// Five rounds (a first argument sets them; a second the seconds at rest, 10); the last line is the
// first page's median against the goal of one second.
//
//   QT_QUICK_CONTROLS_STYLE=Basic xvfb-run -a -s "-screen 0 1280x800x24" bench/pdf/bench_pdf_reader
#include "app/core/navigator.h"
#include "app/modules/documents/bindings/documents_bindings.h"
#include "app/modules/documents/controllers/course_notes_controller.h"
#include "app/modules/documents/controllers/pdf_reader.h"
#include "home_window.h"
#include "local_portal.h"
#include "test_environment.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QQuickItem>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

using namespace qemi;

namespace {

QQuickWindow* g_window = nullptr;

QList<QQuickItem*> shown(const char* name) {
    return test::findItems(g_window, name, true);
}

double pssMiB() {
    QFile file("/proc/self/smaps_rollup");
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith("Pss:"))
            return line.mid(4).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

// The pages drawn: their images have loaded (Image.Ready).
int pagesDrawn() {
    int drawn = 0;
    for (QQuickItem* image : shown("pdfPageImage"))
        drawn += image->property("status").toInt() == 1 ? 1 : 0;
    return drawn;
}

// Every page the view shows has been drawn.
bool viewDrawn() {
    const QList<QQuickItem*> images = shown("pdfPageImage");
    int inView = 0;
    for (QQuickItem* image : images) {
        const QRectF box = image->mapRectToScene(QRectF(0, 0, image->width(), image->height()));
        if (box.bottom() <= 0 || box.top() >= g_window->height())
            continue;
        ++inView;
        if (image->property("status").toInt() != 1)
            return false;
    }
    return inView > 0;
}

PdfReader* reader() {
    QQuickItem* page = test::findItems(g_window, "viewPdfWidget").value(0);
    return page ? page->findChild<PdfReader*>() : nullptr;
}

double median(QList<double> values) {
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}
double percentile95(QList<double> values) {
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    return values.at(std::min<qsizetype>(values.size() - 1, values.size() * 95 / 100));
}

// The process's CPU time over that many seconds of the event loop running with nothing to do,
// in percent of one core.
double restingCpuPercent(int seconds) {
    const auto cpuSeconds = [] {
        QFile file("/proc/self/stat");
        if (!file.open(QIODevice::ReadOnly))
            return 0.0;
        const QByteArray stat = file.readAll();
        const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        // utime and stime: fields 14 and 15 of the line, 12 and 13 after the name.
        return (fields.value(11).toDouble() + fields.value(12).toDouble()) / sysconf(_SC_CLK_TCK);
    };
    const double start = cpuSeconds();
    QElapsedTimer clock;
    clock.start();
    QTest::qWait(seconds * 1000);
    return (cpuSeconds() - start) * 100.0 / (clock.nsecsElapsed() / 1e9);
}

template <typename Condition> void waitFor(Condition condition, const char* otherwise) {
    if (!QTest::qWaitFor(condition, 30000)) {
        std::fprintf(stderr, "%s\n", otherwise);
        std::exit(1);
    }
}

} // namespace

QEMI_IMPORT_QML_MODULES

int main(int argc, char* argv[]) {
    test::isolateUserFolders();
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qemi"));
    LocalPortal portal;
    if (!portal.listen()) {
        std::fprintf(stderr, "the local portal does not listen\n");
        return 1;
    }
    test::HomeWindow shell;
    if (!shell.open(portal)) {
        std::fprintf(stderr, "the program's window did not open\n");
        return 1;
    }
    g_window = shell.window;
    CourseNotesBinding::dependencies();
    auto* notes = Registry::instance().find<CourseNotesController>();
    const QString address = portal.baseUrl().toString() + "/media/notes/course-reader.pdf";

    std::printf("PDF reader, 300 pages (%s), window %dx%d\n", qPrintable(address),
                g_window->width(), g_window->height());
    std::printf("%-6s %11s %10s %11s %11s %9s %9s %9s %9s %9s %9s %9s\n", "round", "first page",
                "far page", "step med", "step p95", "laid out", "drawn", "PSS open", "PSS end",
                "PSS shut", "PSS rest", "CPU rest");
    QList<double> firsts;
    QList<double> fars;
    QList<double> cpus;
    const int rest = argc > 2 ? std::max(1, atoi(argv[2])) : 10;
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    for (int round = 1; round <= rounds; ++round) {
        const double before = pssMiB();
        Document d;
        d.id = 990;
        d.fileName = "Course Reader";
        d.filePath = address;
        notes->setSelectedDocument(d);
        QElapsedTimer clock;
        clock.start();
        Navigator::instance().toNamed("/viewPdf");
        waitFor([] { return pagesDrawn() > 0; }, "the first page was not drawn");
        const double first = clock.nsecsElapsed() / 1e6;
        const double open = pssMiB();

        PdfReader* pdf = reader();
        clock.restart();
        pdf->goToPage("150");
        waitFor([] { return viewDrawn(); }, "the pages in view were not drawn");
        const double far = clock.nsecsElapsed() / 1e6;

        // End to end, a view at a time.
        pdf->firstPage();
        waitFor([] { return viewDrawn(); }, "the pages in view were not drawn");
        QQuickItem* view = shown("pdfView").value(0);
        QList<double> steps;
        int laidOut = 0;
        int drawn = 0;
        while (pdf->currentPage() < pdf->pageCount() - 1) {
            const double y = view->property("contentY").toDouble();
            clock.restart();
            view->setProperty("contentY", y + view->height() * 0.9);
            waitFor([] { return viewDrawn(); }, "the pages in view were not drawn");
            steps << clock.nsecsElapsed() / 1e6;
            laidOut = std::max<int>(laidOut, shown("pdfPage").size());
            drawn = std::max(drawn, pagesDrawn());
            if (view->property("contentY").toDouble() <= y)
                break; // the end
        }
        const double end = pssMiB();
        // The reader left alone on its last page.
        const double cpu = restingCpuPercent(rest);
        Navigator::instance().back();
        waitFor([] { return test::findItems(g_window, "viewPdfWidget").isEmpty(); },
                "the viewer page did not close");
        // What the page held goes with its deferred deletions.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        const double shut = pssMiB();
        // At rest a few seconds after, as a student leaves the program after reading.
        QTest::qWait(3000);
        const double restPss = pssMiB();
        std::printf("%-6d %8.0f ms %7.0f ms %8.1f ms %8.1f ms %5d/300 %5d/300 %5.0f MiB %5.0f MiB "
                    "%5.0f MiB %5.0f MiB %7.2f %%\n",
                    round, first, far, median(steps), percentile95(steps), laidOut, drawn,
                    open - before, end - before, shut - before, restPss - before, cpu);
        cpus << cpu;
        std::fflush(stdout);
        firsts << first;
        fars << far;
    }
    std::printf("(PSS columns: growth over the PSS at the round's start)\n");
    std::printf("first page median %.0f ms, far page median %.0f ms\n", median(firsts),
                median(fars));
    std::printf("the reader at rest (%d s after the scroll, window shown): %.2f %% of a core "
                "(median of the rounds)\n",
                rest, median(cpus));
    std::printf("ratio first page / goal (1000 ms): %.2f\n", median(firsts) / 1000.0);
    shell.app.reset();
    return 0;
}
