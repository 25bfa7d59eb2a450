// Cold start to the first frame: the client on its landing screen beside a bare Qt Quick window.
// Prints the medians of several alternating runs and their ratio. Run it under a display
// (xvfb-run -a -s "-screen 0 1280x800x24" build/default/bin/bench_startup [runs]).
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

double startOnce(const QString& program, const QStringList& args, const QString& home) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.insert("XDG_RUNTIME_DIR", home + "/run");
    env.insert("XDG_DATA_HOME", home + "/data");
    env.insert("XDG_CACHE_HOME", home + "/cache");
    env.insert("XDG_CONFIG_HOME", home + "/config");
    env.insert("QEMI_TOKEN_STORE", "file");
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

double median(QList<double> v) {
    std::sort(v.begin(), v.end());
    const qsizetype n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(5, atoi(argv[1])) : 7;
    QList<double> client, bare;
    for (int i = 0; i < runs + 1; ++i) {
        QTemporaryDir home;
        QDir(home.path()).mkpath("run");
        QFile::setPermissions(home.path() + "/run", QFileDevice::ReadOwner |
                                                        QFileDevice::WriteOwner |
                                                        QFileDevice::ExeOwner);
        const double c = startOnce(QEMI_CLIENT_BIN, {"--window-size", "1280x800"}, home.path());
        const double b = startOnce(QEMI_BARE_BIN, {}, home.path());
        if (c < 0 || b < 0) {
            std::fprintf(stderr, "a start did not reach its first frame\n");
            return 1;
        }
        if (i == 0) {
            continue; // warms the file cache; not counted
        }
        client << c;
        bare << b;
        std::printf("run %d: client %.1f ms, bare window %.1f ms\n", i, c, b);
    }
    const double mc = median(client), mb = median(bare);
    std::printf("cold start to first frame, median of %d: client %.1f ms, bare Qt Quick window "
                "%.1f ms, ratio %.2f\n",
                runs, mc, mb, mc / mb);
    return 0;
}
