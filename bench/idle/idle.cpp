// What a screen nobody touches costs. The client signs in on the local portal's sign-in page
// inside its own web view (as a student does), shows the home page and lets it sit; then the
// same with the window hidden; then the quiz page with its poll, shown and hidden; then, over
// HTTPS (a meeting link is https only), the home page at rest before and after the meeting screen
// was opened and closed, and after the course notes' document viewer was. Beside it the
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

// A real click at a point of the 1280 × 800 window.
void click(int x, int y) {
    QProcess::execute(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QString::number(x), QString::number(y),
                       QStringLiteral("click"), QStringLiteral("1")});
}

// Where the controls sit in the 1280 × 800 window.
constexpr int joinMeetingX = 1095, joinMeetingY = 66;   // the header's "Join Meeting"
constexpr int leaveMeetingX = 1232, leaveMeetingY = 48; // the meeting screen's close button
constexpr int courseNotesX = 112, courseNotesY = 615;   // the sidebar's "Course Notes"
constexpr int viewPptxX = 1203, viewPptxY = 310;        // the second note's "View PPTX"
constexpr int viewerBackX = 28, viewerBackY = 28;       // the document viewer's back arrow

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
    {
        LocalPortal tls;
        const QString certs = LocalPortal::defaultCertDir();
        if (!tls.setTlsFiles(certs + "/server.pem", certs + "/server.key") || !tls.listen(0)) {
            std::fprintf(stderr, "the local portal cannot serve HTTPS\n");
            return 1;
        }
        const QString secure = tls.baseUrl().toString();
        const auto served = [&tls](const char* path) {
            return !tls.requests(QString::fromLatin1(path)).isEmpty();
        };
        const auto servedUnder = [&tls](const char* prefix) {
            for (const RecordedRequest& r : tls.requests()) {
                if (r.path.startsWith(QLatin1String(prefix))) {
                    return true;
                }
            }
            return false;
        };
        ClientProgram client(QString::fromUtf8(QEMI_CLIENT_BIN),
                             window + QStringList{QStringLiteral("--portal"), secure,
                                                  QStringLiteral("--ca-file"), certs + "/ca.pem",
                                                  QStringLiteral("--office-viewer-host"), secure},
                             tls.issueToken());
        if (!waitFor([&] { return served("/api/profile") && served("/api/categories"); }, 60000)) {
            std::fprintf(stderr, "the client did not show its home page over HTTPS\n");
            return 1;
        }
        waitMs(8000);
        print("home over HTTPS, nothing opened yet", measure(client, seconds), bareShown);

        click(joinMeetingX, joinMeetingY);
        if (!waitFor([&] { return servedUnder("/meeting/"); }, 60000)) {
            std::fprintf(stderr, "the meeting page was never asked for\n");
            return 1;
        }
        waitMs(5000);
        click(leaveMeetingX, leaveMeetingY);
        waitMs(8000);
        print("home after the meeting screen closed", measure(client, seconds), bareShown);

        click(courseNotesX, courseNotesY);
        if (!waitFor([&] { return served("/api/document/files"); }, 60000)) {
            std::fprintf(stderr, "the course notes were never asked for\n");
            return 1;
        }
        waitMs(3000);
        click(viewPptxX, viewPptxY);
        if (!waitFor([&] { return served("/op/view.aspx"); }, 60000)) {
            std::fprintf(stderr, "the document viewer's page was never asked for\n");
            return 1;
        }
        waitMs(5000);
        click(viewerBackX, viewerBackY);
        waitMs(8000);
        print("course notes after the document viewer closed", measure(client, seconds), bareShown);
    }
    return 0;
}
