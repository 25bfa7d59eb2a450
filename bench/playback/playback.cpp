// CPU time of playing 30 s of the 720p lecture: the client on its video screen beside Debian's
// mpv with a software GPU output (--vo=gpu --gpu-sw) at the client's window size, all streaming
// the lecture from the local portal with signed headers. The client runs once with each way of
// drawing the picture: libmpv's software renderer (the default) and its OpenGL renderer
// (QEMI_VIDEO_RENDER=opengl). One run each; prints the CPU seconds (user + system, all threads)
// and the ratios. Run it under a display:
//   xvfb-run -a -s "-screen 0 1280x800x24" build/default/bench/playback/bench_playback [seconds]
#include "local_portal.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QMessageAuthenticationCode>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

namespace {

const char* lecturePath = "/media/lectures/lecture-720p.mp4";

// User + system CPU seconds of a process so far, all its threads.
double cpuSeconds(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    // Fields 14 and 15 (utime, stime), counted from the state field (3).
    const double ticks = fields.value(11).toDouble() + fields.value(12).toDouble();
    return ticks / double(sysconf(_SC_CLK_TCK));
}

void runLoop(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Waits, serving the portal meanwhile, until the process prints marker (or timeoutMs passes).
bool waitForOutput(QProcess& p, const QByteArray& marker, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    QByteArray out;
    while (t.elapsed() < timeoutMs) {
        runLoop(50);
        out += p.readAllStandardOutput();
        if (out.contains(marker)) {
            return true;
        }
        if (p.state() == QProcess::NotRunning) {
            return false;
        }
    }
    return false;
}

struct Run {
    double cpu = -1;
    double wall = 0;
    QByteArray errors; // the process's standard error
};

// Measures the process's CPU time over `seconds` of playback, from the moment it plays.
Run measure(QProcess& p, const QByteArray& marker, int seconds) {
    Run run;
    if (!p.waitForStarted(10000) || !waitForOutput(p, marker, 60000)) {
        std::fprintf(stderr, "%s did not start playing\n", qPrintable(p.program()));
        std::fprintf(stderr, "%s\n", p.readAllStandardError().right(2000).constData());
        return run;
    }
    const double before = cpuSeconds(p.processId());
    QElapsedTimer wall;
    wall.start();
    runLoop(seconds * 1000);
    run.cpu = cpuSeconds(p.processId()) - before;
    run.wall = wall.elapsed() / 1000.0;
    p.terminate();
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(5000);
    }
    run.errors = p.readAllStandardError();
    return run;
}

QProcessEnvironment privateEnvironment(const QString& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.insert("XDG_RUNTIME_DIR", home + "/run");
    env.insert("XDG_DATA_HOME", home + "/data");
    env.insert("XDG_CACHE_HOME", home + "/cache");
    env.insert("XDG_CONFIG_HOME", home + "/config");
    return env;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("qemi.*.debug=false"));
    const int seconds = argc > 1 ? std::max(5, atoi(argv[1])) : 30;

    LocalPortal portal;
    if (!portal.listen()) {
        std::fprintf(stderr, "the local portal does not listen\n");
        return 1;
    }
    const QString token = portal.issueToken();
    const QString address = portal.baseUrl().toString() + lecturePath;

    QTemporaryDir home;
    QDir(home.path()).mkpath("run");
    QFile::setPermissions(home.path() + "/run",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QDir(home.path()).mkpath("data/qemi/session");
    {
        QFile stored(home.path() + "/data/qemi/session/user_token");
        stored.open(QIODevice::WriteOnly);
        stored.write(token.toUtf8());
        stored.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // The client: signed in, its video screen playing lecture 501.
    const QJsonObject lecture{{"videoId", 501},    {"title", "Welcome to the Course"},
                              {"batchId", 12},     {"categoryId", 31},
                              {"description", ""}, {"videoPath", address},
                              {"notes", ""}};
    auto runClient = [&](const QByteArray& render) {
        QProcess client;
        QProcessEnvironment env = privateEnvironment(home.path());
        env.insert("QEMI_TOKEN_STORE", "file");
        env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
        env.insert("QEMI_VIDEO_RENDER", render);
        env.insert("QEMI_PLAY_LECTURE", QJsonDocument(lecture).toJson(QJsonDocument::Compact));
        client.setProcessEnvironment(env);
        client.start(QEMI_CLIENT_BIN,
                     {"--window-size", "1280x800", "--portal", portal.baseUrl().toString()});
        return measure(client, "lecture-playing", seconds);
    };
    const Run c = runClient("software");
    const Run g = runClient("opengl");

    // mpv with the same headers and sound outputs, in a window of the same size.
    const QByteArray nonce = QByteArray::number(QRandomGenerator::global()->bounded(1000000000));
    const QByteArray hash = QMessageAuthenticationCode::hash(nonce, LocalPortal::defaultHmacKey(),
                                                             QCryptographicHash::Sha256)
                                .toHex();
    QProcess mpv;
    mpv.setProcessEnvironment(privateEnvironment(home.path()));
    mpv.start("mpv", {"--no-config", "--vo=gpu", "--gpu-sw", "--geometry=1280x800",
                      "--autofit=1280x800", "--force-window=immediate", "--keep-open=yes",
                      "--ao=pipewire,pulse,alsa,null", "--term-playing-msg=mpv-playing",
                      "--http-header-fields=authorization: Bearer " + token + ",noune: " +
                          QString::fromLatin1(nonce) + ",hash: " + QString::fromLatin1(hash),
                      address});
    const Run m = measure(mpv, "mpv-playing", seconds);

    if (c.cpu < 0 || g.cpu < 0 || m.cpu < 0) {
        return 1;
    }
    std::printf("playing %d s of the 720p lecture at 1280x800:\n", seconds);
    std::printf("  client, software renderer  %.2f CPU s over %.1f s (%.0f%% of a core)\n", c.cpu,
                c.wall, 100 * c.cpu / c.wall);
    std::printf("  client, OpenGL renderer    %.2f CPU s over %.1f s (%.0f%% of a core)%s\n", g.cpu,
                g.wall, 100 * g.cpu / g.wall,
                g.errors.contains("No render context set")
                    ? "  NOT VALID: its renderer was not ready when the video started"
                    : "");
    std::printf("  mpv --vo=gpu --gpu-sw      %.2f CPU s over %.1f s (%.0f%% of a core)\n", m.cpu,
                m.wall, 100 * m.cpu / m.wall);
    std::printf("  ratio client / mpv         %.2f (software), %.2f (OpenGL)\n", c.cpu / m.cpu,
                g.cpu / m.cpu);
    return 0;
}
