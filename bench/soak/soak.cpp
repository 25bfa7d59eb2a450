// Memory over a long session. The client signs in on the local portal with a stored token and
// plays a lecture; then, every minute, it shows the quiz page (its list polled every 5 s) for
// 30 s, goes back to the lecture, plays it for 15 s and pauses it for 15 s. Every minute it
// prints the client's RSS, the PSS of its process tree, the requests the portal received and the
// connections that carried them; at the end the RSS growth per hour after the first 5 minutes
// and the connections per client. Run it under a display:
//   xvfb-run -a -s "-screen 0 1280x800x24" build/default/bench/soak/bench_soak [minutes]
//   [quiz-only]
#include "client_program.h"
#include "local_portal.h"
#include "memory_figures.h"
#include "process_tree.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <cstdio>

namespace {

using bench::waitFor;
using bench::waitMs;

// Where the sidebar entries and the player sit in the 1280 × 800 window. The lecture opens with
// the Videos entry closed; a click on it opens its four categories below it, which moves the Quiz
// entry down.
constexpr int sidebarX = 90;
constexpr int videosY = 335;
constexpr int quizClosedY = 391;
constexpr int quizOpenY = 583;
constexpr int playerX = 700;
constexpr int playerY = 400;

void click(int x, int y) {
    QProcess::execute(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QString::number(x), QString::number(y),
                       QStringLiteral("click"), QStringLiteral("1")});
}

// The portal's count of the connections that carried requests, by User-Agent (GET
// /__test/state).
QJsonObject connections(QNetworkAccessManager& network, const QString& url) {
    QNetworkReply* reply =
        network.get(QNetworkRequest(QUrl(url + QStringLiteral("/__test/state"))));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    reply->deleteLater();
    return QJsonDocument::fromJson(reply->readAll()).object().value("connections").toObject();
}

int requestsTo(const LocalPortal& portal, const QString& prefix) {
    int n = 0;
    for (const RecordedRequest& r : portal.requests()) {
        n += r.path.startsWith(prefix) ? 1 : 0;
    }
    return n;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("qemi.*.debug=false"));
    const int minutes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    // "quiz-only": the quiz page stays open the whole run (no page changes, no lecture), to tell
    // what the pages opened each minute cost from what the polls cost.
    const bool quizOnly = argc > 2 && qstrcmp(argv[2], "quiz-only") == 0;

    LocalPortal portal;
    if (!portal.listen(0)) {
        std::fprintf(stderr, "the local portal cannot listen\n");
        return 1;
    }
    const QString url = portal.baseUrl().toString();
    const QJsonObject lecture{
        {"videoId", 501},
        {"title", "Welcome to the Course"},
        {"batchId", 12},
        {"categoryId", 31},
        {"description", ""},
        {"videoPath", url + QStringLiteral("/media/lectures/lecture-720p.mp4")},
        {"notes", ""}};
    bench::ClientProgram client(
        QString::fromUtf8(QEMI_CLIENT_BIN),
        {QStringLiteral("--window-size"), QStringLiteral("1280x800"), QStringLiteral("--portal"),
         url},
        portal.issueToken(),
        {{QStringLiteral("QEMI_PLAY_LECTURE"),
          QString::fromUtf8(QJsonDocument(lecture).toJson(QJsonDocument::Compact))}});
    if (!waitFor([&client] { return client.printed("lecture-playing"); }, 90000)) {
        std::fprintf(stderr, "the lecture never played\n");
        return 1;
    }
    std::printf(quizOnly
                    ? "soak: %d minutes on the quiz page alone\n"
                    : "soak: %d minutes; each minute the quiz page 30 s, the lecture playing 15 "
                      "s and paused 15 s\n",
                minutes);
    std::printf("%6s %9s %9s %9s %11s %10s %9s %8s\n", "minute", "rss MiB", "pss MiB", "requests",
                "quiz polls", "media GETs", "progress", "conns");
    std::fflush(stdout);

    QNetworkAccessManager network;
    QList<QPointF> afterFive;
    int quizBefore = 0;
    int mediaBefore = 0;
    int progressBefore = 0;
    QElapsedTimer clock;
    clock.start();
    for (int minute = 1; minute <= minutes; ++minute) {
        if (!quizOnly || minute == 1) {
            click(sidebarX, minute == 1 ? quizClosedY : quizOpenY);
        }
        if (!quizOnly) {
            waitMs(30000);
            click(sidebarX, videosY);
            waitMs(3000);
            click(playerX, playerY); // takes the keyboard focus
            // Back to the start (the 40-second lecture has ended by now), then play.
            for (int i = 0; i < 5; ++i) {
                client.pressKey(QStringLiteral("Left"));
            }
            client.pressKey(QStringLiteral("space"));
            waitMs(12000);
            client.pressKey(QStringLiteral("space"));
        }
        const qint64 due = qint64(minute) * 60000;
        waitMs(int(std::max<qint64>(1000, due - clock.elapsed())));
        if (!client.running()) {
            std::fprintf(stderr, "the client ended in minute %d\n", minute);
            return 1;
        }
        const QList<qint64> tree = bench::processTree(client.pid());
        const double rss = bench::rssMiB(client.pid());
        const int quiz = requestsTo(portal, QStringLiteral("/api/quiz"));
        const int media = requestsTo(portal, QStringLiteral("/media/"));
        const int progress = requestsTo(portal, QStringLiteral("/api/course/progress"));
        if (minute >= 5) {
            afterFive.append({double(minute), rss});
        }
        std::printf("%6d %9.1f %9.1f %9lld %11d %10d %9d %8d\n", minute, rss, bench::pssMiB(tree),
                    static_cast<long long>(portal.requests().size()), quiz - quizBefore,
                    media - mediaBefore, progress - progressBefore,
                    connections(network, url).value("count").toInt());
        std::fflush(stdout);
        quizBefore = quiz;
        mediaBefore = media;
        progressBefore = progress;
    }
    std::printf("RSS growth after minute 5: %.2f MiB per hour (least squares over %lld minutes; "
                "goal under 5)\n",
                bench::growthPerHour(afterFive), static_cast<long long>(afterFive.size()));
    std::printf("requests: %lld in all\n", static_cast<long long>(portal.requests().size()));
    const QJsonObject byAgent = connections(network, url).value("by_user_agent").toObject();
    for (auto it = byAgent.constBegin(); it != byAgent.constEnd(); ++it) {
        std::printf("connections to %s from \"%s\": %d\n", qPrintable(url),
                    it.key().isEmpty() ? "(no User-Agent)" : qPrintable(it.key()),
                    it.value().toInt());
    }
    return 0;
}
