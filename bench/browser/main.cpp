// The client beside the portal in a browser, on one X display, in turns (browser, client
// signed out, client signed in; a round each), each started cold into a fresh home:
//   first paint   from the start of the process to the first picture with content on the screen
//                 (the display grabbed every few milliseconds; content is 16 or more colours, so
//                 an empty window's fill does not count)
//   PSS at rest   the process tree's proportional set size after that many seconds at rest
// The browser is Debian's Chromium (bench/browser/setup.sh) opening the local portal's page as an
// app window; the client opens on its landing screen signed out and on its home screen with a
// stored session. The last lines print client ÷ browser for each figure (goal: 0.5 or less).
//
//   xvfb-run -a -s "-screen 0 1280x800x24" build/default/bench/browser/bench_browser [rounds] [rest
//   s]
#include "client_program.h"
#include "local_portal.h"
#include "process_tree.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QLoggingCategory>
#include <QPixmap>
#include <QScreen>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace bench;

namespace {

// Colours on the screen, counted up to the limit (a grab every few pixels is enough to tell
// a drawn page from an empty window).
int screenColours(int limit = 16) {
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(
        QImage::Format_RGB32);
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 4) {
        const auto* line = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
        for (int x = 0; x < shot.width(); x += 4) {
            colours.insert(line[x]);
            if (colours.size() >= limit)
                return limit;
        }
    }
    return static_cast<int>(colours.size());
}

struct Figures {
    double firstPaintMs = -1;
    double pssMiB = -1;
    int processes = 0;
};

Figures measure(const QString& binary, const QStringList& args, const QString& token, int rest) {
    // The screen is empty again before each start.
    if (!waitFor([] { return screenColours() < 16; }, 15000))
        std::fprintf(stderr, "the screen did not clear before a start\n");
    Figures f;
    QElapsedTimer clock;
    clock.start();
    ClientProgram program(binary, args, token);
    if (!waitFor([] { return screenColours() >= 16; }, 30000))
        return f;
    f.firstPaintMs = clock.nsecsElapsed() / 1e6;
    waitMs(rest * 1000);
    const QList<qint64> tree = processTree(program.pid());
    f.pssMiB = pssMiB(tree);
    f.processes = static_cast<int>(tree.size());
    return f;
}

double median(QList<double> values) {
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("qemi.portal.*=false"));
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    const int rest = argc > 2 ? std::max(1, atoi(argv[2])) : 10;
    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (chromium.isEmpty()) {
        std::fprintf(stderr, "Chromium is not installed: run bench/browser/setup.sh first\n");
        return 2;
    }
    LocalPortal portal;
    if (!portal.listen(0)) {
        std::fprintf(stderr, "the local portal cannot listen\n");
        return 1;
    }
    const QString url = portal.baseUrl().toString();
    const QString client = QString::fromUtf8(QEMI_CLIENT_BIN);
    const QStringList clientArgs{QStringLiteral("--portal"), url, QStringLiteral("--window-size"),
                                 QStringLiteral("1280x800")};
    const QStringList browserArgs{QStringLiteral("--app=") + url + QStringLiteral("/"),
                                  QStringLiteral("--no-sandbox"),
                                  QStringLiteral("--no-first-run"),
                                  QStringLiteral("--no-default-browser-check"),
                                  QStringLiteral("--password-store=basic"),
                                  QStringLiteral("--window-position=0,0"),
                                  QStringLiteral("--window-size=1280,800")};

    std::printf("first paint and tree PSS after %d s at rest; portal %s; Xvfb %dx%d\n", rest,
                qPrintable(url), QGuiApplication::primaryScreen()->size().width(),
                QGuiApplication::primaryScreen()->size().height());
    std::printf("%-6s %-28s %12s %10s %10s\n", "round", "program", "first paint", "PSS",
                "processes");
    QList<double> browserMs, browserPss, landingMs, landingPss, homeMs, homePss;
    for (int round = 1; round <= rounds; ++round) {
        const auto row = [round](const char* what, const Figures& f) {
            std::printf("%-6d %-28s %9.0f ms %6.1f MiB %10d\n", round, what, f.firstPaintMs,
                        f.pssMiB, f.processes);
            std::fflush(stdout);
        };
        const Figures b = measure(chromium, browserArgs, {}, rest);
        row("Chromium, the portal's page", b);
        const Figures l = measure(client, clientArgs, {}, rest);
        row("client, landing screen", l);
        const Figures h = measure(client, clientArgs, portal.issueToken(), rest);
        row("client, home screen", h);
        if (b.firstPaintMs < 0 || l.firstPaintMs < 0 || h.firstPaintMs < 0) {
            std::fprintf(stderr, "a program never painted\n");
            return 1;
        }
        browserMs << b.firstPaintMs;
        browserPss << b.pssMiB;
        landingMs << l.firstPaintMs;
        landingPss << l.pssMiB;
        homeMs << h.firstPaintMs;
        homePss << h.pssMiB;
    }
    const double bm = median(browserMs), bp = median(browserPss);
    std::printf("medians of %d: Chromium %.0f ms %.1f MiB; landing %.0f ms %.1f MiB; home %.0f ms "
                "%.1f MiB\n",
                rounds, bm, bp, median(landingMs), median(landingPss), median(homeMs),
                median(homePss));
    std::printf("client ÷ browser, landing screen: first paint %.2f, PSS %.2f (goal 0.5 or less)\n",
                median(landingMs) / bm, median(landingPss) / bp);
    std::printf("client ÷ browser, home screen:    first paint %.2f, PSS %.2f (goal 0.5 or less)\n",
                median(homeMs) / bm, median(homePss) / bp);
    return 0;
}
