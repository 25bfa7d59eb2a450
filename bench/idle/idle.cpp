// What a screen nobody touches costs. The client signs in on the local portal's sign-in page
// inside its own web view (as a student does), shows the home page and lets it sit; then the
// same with the window hidden; then the quiz page with its poll, shown and hidden. Beside it the
// bare Qt Quick window of the start-up benchmark, started the same way. For each phase: the CPU
// share of the whole process tree (web-engine helpers included), its PSS, and the frames the
// window drew per second. Run it under a display:
//   xvfb-run -a -s "-screen 0 1280x800x24" build/default/bench/idle/bench_idle [seconds]
#include "client_program.h"
#include "local_portal.h"
#include "process_tree.h"

#include <QCoreApplication>
#include <QProcess>
#include <cstdio>

namespace {

struct Figures {
    double cpuPercent = 0;
    double pssMiB = 0;
    double framesPerSecond = -1; // the bare window does not count its frames
    int processes = 0;
};

using bench::ClientProgram;
using bench::waitFor;
using bench::waitMs;

Figures measure(ClientProgram& program, int seconds) {
    program.takeFrames();
    const double before = bench::cpuSeconds(bench::processTree(program.pid()));
    waitMs(seconds * 1000);
    const QList<qint64> tree = bench::processTree(program.pid());
    Figures f;
    f.cpuPercent = (bench::cpuSeconds(tree) - before) / seconds * 100.0;
    f.pssMiB = bench::pssMiB(tree);
    f.processes = int(tree.size());
    const auto [frames, counted] = program.takeFrames();
    if (counted > 0) {
        f.framesPerSecond = double(frames) / counted;
    }
    return f;
}

void print(const char* what, const Figures& f, const Figures& bare) {
    std::printf("%-34s cpu %6.2f %% of a core (bare %5.2f %%, +%6.2f points)   pss %6.1f MiB "
                "(bare %5.1f, ratio %4.2f)   %d processes",
                what, f.cpuPercent, bare.cpuPercent, f.cpuPercent - bare.cpuPercent, f.pssMiB,
                bare.pssMiB, f.pssMiB / bare.pssMiB, f.processes);
    if (f.framesPerSecond >= 0) {
        std::printf("   %.1f frames/s", f.framesPerSecond);
    }
    std::printf("\n");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(5, std::atoi(argv[1])) : 60;
    LocalPortal portal;
    if (!portal.listen(0)) {
        std::fprintf(stderr, "the local portal cannot listen\n");
        return 1;
    }
    const QString url = portal.baseUrl().toString();
    const QStringList window{QStringLiteral("--window-size"), QStringLiteral("1280x800")};
    std::printf("each phase: %d s at rest after the page settled; Xvfb 1280x800\n", seconds);

    Figures bareShown, bareHidden;
    {
        ClientProgram bare(QString::fromUtf8(QEMI_BARE_BIN), {QStringLiteral("--stay")}, {});
        waitMs(3000);
        bareShown = measure(bare, seconds);
        bare.setMapped(false);
        waitMs(1000);
        bareHidden = measure(bare, seconds);
    }
    print("bare Qt Quick window, shown", bareShown, bareShown);
    print("bare Qt Quick window, hidden", bareHidden, bareHidden);

    {
        // Signed in the way a student signs in: the portal's page inside the program.
        ClientProgram client(QString::fromUtf8(QEMI_CLIENT_BIN),
                             window + QStringList{QStringLiteral("--portal"), url,
                                                  QStringLiteral("--open-route"),
                                                  QStringLiteral("/loginWebView")},
                             {});
        const auto served = [&portal](const char* path) {
            return !portal.requests(QString::fromLatin1(path)).isEmpty();
        };
        if (!waitFor([&] { return served("/auth/google"); }, 60000)) {
            std::fprintf(stderr, "the sign-in page was never asked for\n");
            return 1;
        }
        waitMs(3000);
        // "Continue as ..." on the sign-in page.
        QProcess::execute(QStringLiteral("xdotool"),
                          {QStringLiteral("mousemove"), QStringLiteral("445"),
                           QStringLiteral("315"), QStringLiteral("click"), QStringLiteral("1")});
        if (!waitFor([&] { return served("/api/profile") && served("/api/categories"); }, 60000)) {
            std::fprintf(stderr, "the client did not sign in\n");
            return 1;
        }
        waitMs(8000);
        print("home after signing in, shown", measure(client, seconds), bareShown);
        client.setMapped(false);
        waitMs(1000);
        print("home after signing in, hidden", measure(client, seconds), bareHidden);
    }
    {
        ClientProgram client(QString::fromUtf8(QEMI_CLIENT_BIN),
                             window + QStringList{QStringLiteral("--portal"), url,
                                                  QStringLiteral("--open-route"),
                                                  QStringLiteral("1:/quizSubView")},
                             portal.issueToken());
        if (!waitFor([&] { return !portal.requests(QStringLiteral("/api/quiz")).isEmpty(); },
                     60000)) {
            std::fprintf(stderr, "the quiz page never asked for its list\n");
            return 1;
        }
        waitMs(8000);
        print("quiz page (5 s poll), shown", measure(client, seconds), bareShown);
        client.setMapped(false);
        waitMs(1000);
        print("quiz page (5 s poll), hidden", measure(client, seconds), bareHidden);
    }
    return 0;
}
