// Prints what one key press in the header's search costs with 10,000 things loaded (lectures,
// quizzes, assignments, course notes, files and messages of made-up but seeded text, some words
// accented): the work that runs once the typing pauses (the query's words, every kind searched,
// the matches marked as HTML, the result rows brought up to date), for each key of a set of
// queries typed one key at a time. The goal is under 2 ms a key press; the ratio is the slowest
// key press (and the 95th percentile) against it.
//
//     build/default/bench/search/bench_search [rounds]

#include "app/common/search/search_controller.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>

using namespace qemi;
using search::Kind;

namespace {

constexpr double kGoalMs = 2.0;

const QStringList kWords = {
    "introduction", "advanced", "algorithms",  "data",     "structures", "web",      "design",
    "layout",       "grid",     "flexbox",     "css",      "html",       "semantic", "javascript",
    "types",        "closures", "promises",    "network",  "requests",   "answers",  "git",
    "branches",     "merges",   "testing",     "unit",     "review",     "project",  "brief",
    "café",         "Zoë",      "naïve",       "résumé",   "Straße",     "Ångström", "über",
    "week",         "lecture",  "notes",       "quiz",     "assignment", "deadline", "portal",
    "student",      "teacher",  "colour",      "palette",  "typography", "images",   "forms",
    "validation",   "security", "performance", "database", "queries",    "indexes",  "cache"};

QString sentence(QRandomGenerator& random, int words) {
    QStringList out;
    for (int i = 0; i < words; ++i) {
        out << kWords.at(random.bounded(kWords.size()));
    }
    QString text = out.join(' ');
    text[0] = text.at(0).toUpper();
    return text;
}

// 10,000 things: the share of each kind a large portal could hold.
void seed(SearchController& controller) {
    QRandomGenerator random(20240611);
    const QList<std::pair<Kind, int>> counts = {{Kind::Lecture, 3000},    {Kind::Quiz, 1500},
                                                {Kind::Assignment, 1500}, {Kind::Note, 1000},
                                                {Kind::File, 1000},       {Kind::Message, 2000}};
    for (const auto& [kind, count] : counts) {
        QList<search::Entry> entries;
        entries.reserve(count);
        for (int i = 0; i < count; ++i) {
            entries.append({kind, QString::number(i), sentence(random, 3 + random.bounded(5)),
                            sentence(random, 10 + random.bounded(20))});
        }
        controller.setEntries(kind, entries);
    }
}

double percentile(QList<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values.at(std::min<qsizetype>(values.size() - 1, qsizetype(p * values.size())));
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 20;
    SearchController controller;
    QElapsedTimer build;
    build.start();
    seed(controller);
    std::printf("index of %lld things built in %.1f ms\n",
                static_cast<long long>(controller.index().size()), build.nsecsElapsed() / 1e6);

    const QStringList queries = {
        "zoe",         "introduction to algorithms", "css grid layout", "x",
        "cafe resume", "git branches merges",        "über strasse",    "a"};
    QList<double> times;
    QList<double> findTimes;
    qsizetype rows = 0;
    for (int round = 0; round < rounds; ++round) {
        for (const QString& query : queries) {
            for (qsizetype n = 1; n <= query.size(); ++n) {
                controller.setQuery(query.left(n));
                QElapsedTimer timer;
                timer.start();
                controller.searchNow();
                times.append(timer.nsecsElapsed() / 1e6);
                // The index's share of it, measured apart.
                timer.restart();
                controller.index().find(search::queryWords(query.left(n)),
                                        SearchController::kPerKind);
                findTimes.append(timer.nsecsElapsed() / 1e6);
                rows += controller.results()->rowCount();
            }
        }
    }
    double total = 0;
    for (double t : times) {
        total += t;
    }
    const double p95 = percentile(times, 0.95);
    const double worst = *std::max_element(times.cbegin(), times.cend());
    std::printf("%lld key presses (%d rounds of %lld queries), %.1f result rows each on average\n",
                static_cast<long long>(times.size()), rounds,
                static_cast<long long>(queries.size()), double(rows) / times.size());
    std::printf("per key press: mean %.3f ms, median %.3f ms, p95 %.3f ms, max %.3f ms\n",
                total / times.size(), percentile(times, 0.5), p95, worst);
    std::printf("goal %.1f ms: p95 at %.2f of it, max at %.2f of it -> %s\n", kGoalMs,
                p95 / kGoalMs, worst / kGoalMs, p95 < kGoalMs ? "within" : "OVER");
    std::printf("of which the index's search: median %.3f ms, p95 %.3f ms\n",
                percentile(findTimes, 0.5), percentile(findTimes, 0.95));
    return 0;
}
