// What a screen nobody touches costs. The client signs in on the local portal's sign-in page
// inside its own web view (as a student does), shows the home page and lets it sit; then the
// same with the window hidden; then the quiz page with its poll, shown and hidden. Beside it the
// bare Qt Quick window of the start-up benchmark, started the same way. For each phase: the CPU
// share of the whole process tree (web-engine helpers included), its PSS, and the frames the
// window drew per second. Run it under a display:
//   xvfb-run -a -s "-screen 0 1280x800x24" build/default/bench/idle/bench_idle [seconds]
#include "local_portal.h"
#include "process_tree.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

struct Figures {
    double cpuPercent = 0;
    double pssMiB = 0;
    double framesPerSecond = -1; // the bare window does not count its frames
    int processes = 0;
};

void waitMs(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool waitFor(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs) {
            return false;
        }
        waitMs(100);
    }
    return true;
}

// One started program with a private home, its frame counts read from its output.
class Program {
public:
    Program(const QString& binary, const QStringList& args, const QString& token) {
        QDir(m_home.path()).mkpath(QStringLiteral("run"));
        QFile::setPermissions(m_home.path() + QStringLiteral("/run"), QFileDevice::ReadOwner |
                                                                          QFileDevice::WriteOwner |
                                                                          QFileDevice::ExeOwner);
        if (!token.isEmpty()) {
            const QString store = m_home.path() + QStringLiteral("/data/qemi/session");
            QDir().mkpath(store);
            QFile file(store + QStringLiteral("/user_token"));
            if (file.open(QIODevice::WriteOnly)) {
                file.write(token.toUtf8());
            }
            file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QString home = m_home.path();
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/run"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
        env.insert(QStringLiteral("QEMI_TOKEN_STORE"), QStringLiteral("file"));
        env.insert(QStringLiteral("QEMI_FRAME_STATS"), QStringLiteral("1"));
        env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.setStandardErrorFile(QProcess::nullDevice());
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this]() {
            while (m_process.canReadLine()) {
                const QByteArray line = m_process.readLine().trimmed();
                if (line.startsWith("frames-per-second ")) {
                    m_frames += line.mid(18).toInt();
                    ++m_seconds;
                }
            }
        });
        m_process.start(binary, args);
        m_process.waitForStarted(10000);
    }
    ~Program() {
        m_process.terminate();
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    qint64 pid() const { return m_process.processId(); }
    bool running() const { return m_process.state() == QProcess::Running; }

    Figures measure(int seconds) {
        m_frames = m_seconds = 0;
        const double before = bench::cpuSeconds(bench::processTree(pid()));
        waitMs(seconds * 1000);
        const QList<qint64> tree = bench::processTree(pid());
        Figures f;
        f.cpuPercent = (bench::cpuSeconds(tree) - before) / seconds * 100.0;
        f.pssMiB = bench::pssMiB(tree);
        f.processes = int(tree.size());
        if (m_seconds > 0) {
            f.framesPerSecond = double(m_frames) / m_seconds;
        }
        return f;
    }

    // Unmaps (or maps again) the program's windows, as a minimised window is on X11.
    void setMapped(bool mapped) {
        QProcess search;
        search.start(QStringLiteral("xdotool"),
                     {QStringLiteral("search"), QStringLiteral("--pid"), QString::number(pid())});
        search.waitForFinished(10000);
        const QList<QByteArray> ids = search.readAllStandardOutput().split('\n');
        for (const QByteArray& id : ids) {
            if (!id.trimmed().isEmpty()) {
                QProcess::execute(
                    QStringLiteral("xdotool"),
                    {mapped ? QStringLiteral("windowmap") : QStringLiteral("windowunmap"),
                     QString::fromLatin1(id.trimmed())});
            }
        }
    }

private:
    QTemporaryDir m_home;
    QProcess m_process;
    int m_frames = 0;
    int m_seconds = 0;
};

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
        Program bare(QString::fromUtf8(QEMI_BARE_BIN), {QStringLiteral("--stay")}, {});
        waitMs(3000);
        bareShown = bare.measure(seconds);
        bare.setMapped(false);
        waitMs(1000);
        bareHidden = bare.measure(seconds);
    }
    print("bare Qt Quick window, shown", bareShown, bareShown);
    print("bare Qt Quick window, hidden", bareHidden, bareHidden);

    {
        // Signed in the way a student signs in: the portal's page inside the program.
        Program client(QString::fromUtf8(QEMI_CLIENT_BIN),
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
        print("home after signing in, shown", client.measure(seconds), bareShown);
        client.setMapped(false);
        waitMs(1000);
        print("home after signing in, hidden", client.measure(seconds), bareHidden);
    }
    {
        Program client(QString::fromUtf8(QEMI_CLIENT_BIN),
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
        print("quiz page (5 s poll), shown", client.measure(seconds), bareShown);
        client.setMapped(false);
        waitMs(1000);
        print("quiz page (5 s poll), hidden", client.measure(seconds), bareHidden);
    }
    return 0;
}
