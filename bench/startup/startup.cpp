// Cold start to the first frame: the client on its landing screen beside a bare Qt Quick window.
// Then, signed in against the local portal on loopback, the start to a loaded home screen: the
// first frame drawn after the portal was asked for the profile, the catalogue and the avatar
// (the last of them), and the process tree's PSS at that moment. Prints the medians of several
// alternating runs and their ratios. Run it under a display
// (xvfb-run -a -s "-screen 0 1280x800x24" build/default/bin/bench_startup [runs]).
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
#include <algorithm>
#include <cstdio>

namespace {

// The environment of a start with its own home folder and the file token store.
QProcessEnvironment privateHome(const QString& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.insert("XDG_RUNTIME_DIR", home + "/run");
    env.insert("XDG_DATA_HOME", home + "/data");
    env.insert("XDG_CACHE_HOME", home + "/cache");
    env.insert("XDG_CONFIG_HOME", home + "/config");
    env.insert("QEMI_TOKEN_STORE", "file");
    return env;
}

double startOnce(const QString& program, const QStringList& args, const QString& home) {
    QProcess p;
    QProcessEnvironment env = privateHome(home);
    env.insert("QEMI_EXIT_AFTER_FIRST_FRAME", "1");
    env.insert("QEMI_PORTAL_URL", "http://127.0.0.1:9");
    env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
    p.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    if (!p.waitForStarted(10000)) {
        return -1;
    }
    QByteArray out;
    while (!out.contains("first-frame")) {
        if (!p.waitForReadyRead(20000)) {
            p.kill();
            p.waitForFinished();
            return -1;
        }
        out += p.readAllStandardOutput();
    }
    const double ms = t.nsecsElapsed() / 1e6;
    p.waitForFinished(10000);
    return ms;
}

struct Loaded {
    double ms = -1;
    double pssMiB = 0;
};

// The signed-in start: the token is in the file store; the home page loads from the portal.
Loaded startToHome(const QString& program, const QString& home, LocalPortal& portal) {
    const QString store = home + "/data/qemi/session";
    QDir().mkpath(store);
    QFile token(store + "/user_token");
    if (!token.open(QIODevice::WriteOnly)) {
        return {};
    }
    token.write(portal.issueToken().toUtf8());
    token.close();
    token.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    portal.clearRequests();

    QProcess p;
    QProcessEnvironment env = privateHome(home);
    env.insert("QEMI_FRAME_STATS", "each");
    env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
    p.setProcessEnvironment(env);
    p.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer t;
    Loaded loaded;
    double asked = -1; // when the last of the three requests arrived
    bool profile = false, catalogue = false, avatar = false;
    QEventLoop loop;
    QObject::connect(&portal, &LocalPortal::requestReceived, &loop, [&](const RecordedRequest& r) {
        profile = profile || r.path == "/api/profile";
        catalogue = catalogue || r.path == "/api/categories";
        avatar = avatar || r.path.startsWith("/uploads/profileimage/");
        if (asked < 0 && profile && catalogue && avatar) {
            asked = t.nsecsElapsed() / 1e6;
        }
    });
    QObject::connect(&p, &QProcess::readyReadStandardOutput, &loop, [&]() {
        while (p.canReadLine()) {
            if (p.readLine().trimmed() == "frame" && asked >= 0 && loaded.ms < 0) {
                loaded.ms = t.nsecsElapsed() / 1e6;
                loaded.pssMiB = bench::pssMiB(bench::processTree(p.processId()));
                loop.quit();
            }
        }
    });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    t.start();
    p.start(program, {"--window-size", "1280x800", "--portal", portal.baseUrl().toString()});
    loop.exec();
    p.terminate();
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished(5000);
    }
    return loaded;
}

double median(QList<double> v) {
    std::sort(v.begin(), v.end());
    const qsizetype n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(5, atoi(argv[1])) : 7;
    QList<double> client, bare, bareSoftware;
    for (int i = 0; i < runs + 1; ++i) {
        QTemporaryDir home;
        QDir(home.path()).mkpath("run");
        QFile::setPermissions(home.path() + "/run", QFileDevice::ReadOwner |
                                                        QFileDevice::WriteOwner |
                                                        QFileDevice::ExeOwner);
        const double c = startOnce(QEMI_CLIENT_BIN, {"--window-size", "1280x800"}, home.path());
        const double b = startOnce(QEMI_BARE_BIN, {}, home.path());
        const double bs = startOnce(QEMI_BARE_BIN, {"--software"}, home.path());
        if (c < 0 || b < 0 || bs < 0) {
            std::fprintf(stderr, "a start did not reach its first frame\n");
            return 1;
        }
        if (i == 0) {
            continue; // warms the file cache; not counted
        }
        client << c;
        bare << b;
        bareSoftware << bs;
        std::printf(
            "run %d: client %.1f ms, bare window %.1f ms, bare window in software %.1f ms\n", i, c,
            b, bs);
    }
    const double mc = median(client), mb = median(bare), mbs = median(bareSoftware);
    std::printf("cold start to first frame, median of %d: client %.1f ms, bare Qt Quick window "
                "%.1f ms, ratio %.2f\n",
                runs, mc, mb, mc / mb);
    std::printf("  against a bare window started as the client starts here (software renderer, "
                "no OpenGL loaded): %.1f ms, ratio %.2f\n",
                mbs, mc / mbs);

    LocalPortal portal;
    if (!portal.listen(0)) {
        std::fprintf(stderr, "the local portal cannot listen\n");
        return 1;
    }
    QList<double> loadedMs, loadedPss;
    for (int i = 0; i < runs + 1; ++i) {
        QTemporaryDir home;
        QDir(home.path()).mkpath("run");
        QFile::setPermissions(home.path() + "/run", QFileDevice::ReadOwner |
                                                        QFileDevice::WriteOwner |
                                                        QFileDevice::ExeOwner);
        const Loaded l = startToHome(QEMI_CLIENT_BIN, home.path(), portal);
        if (l.ms < 0) {
            std::fprintf(stderr, "a signed-in start did not reach a loaded home screen\n");
            return 1;
        }
        if (i == 0) {
            continue;
        }
        loadedMs << l.ms;
        loadedPss << l.pssMiB;
        std::printf("run %d: loaded home screen %.1f ms, tree PSS %.1f MiB\n", i, l.ms, l.pssMiB);
    }
    const double ml = median(loadedMs);
    std::printf(
        "start to a loaded home screen (profile, catalogue, avatar from a loopback portal), "
        "median of %d: %.1f ms, %.2f x the bare window's first frame (%.2f x the software one); "
        "tree PSS %.1f MiB\n",
        runs, ml, ml / mb, ml / mbs, median(loadedPss));
    return 0;
}
