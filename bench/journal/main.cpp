// Prints what one change of an answer costs with the quiz attempt kept on disk: on the UI thread
// (the attempt turned into bytes and handed to the writer) and on the writer's thread (a private
// file written, flushed to the disk and renamed over the last). A 40-question quiz, each answer
// changed in turn, 400 times; the journal's folder is a temporary one.

#include "app/common/session/session.h"
#include "app/modules/quiz/controllers/quiz_journal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>

using namespace qemi;

namespace {

constexpr int kQuestions = 40;
constexpr int kChanges = 400;

double percentile(QList<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values.at(std::min<qsizetype>(values.size() - 1, qsizetype(p * values.size())));
}

QJsonValue quizDetail() {
    QJsonArray questions;
    for (int q = 0; q < kQuestions; ++q) {
        questions.append(QJsonObject{
            {"question", QString("Question %1: which of these is the right answer?").arg(q + 1)},
            {"option1", "the first option"},
            {"option2", "the second option"},
            {"option3", "the third option"},
            {"option4", "the fourth option"}});
    }
    return QJsonObject{
        {"success", true},
        {"data",
         QJsonObject{{"id", 101}, {"batch_id", "7"}, {"time", "60"}, {"questions", questions}}}};
}

} // namespace

int main(int argc, char* argv[]) {
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qemi-bench"));
    QLoggingCategory::setFilterRules(QStringLiteral("qemi.*=false"));

    auto profile = std::make_shared<UserProfile>();
    profile->data.emplace();
    profile->data->data.id = 1207;
    Session::instance().begin(QStringLiteral("bench"));
    Session::instance().setProfile(profile);

    QuizJournal journal(nullptr, nullptr);
    QuizJournal::Attempt attempt;
    attempt.quizId = 101;
    attempt.durationSeconds = 3600;
    attempt.detail = quizDetail();
    attempt.answers = QJsonArray();
    for (int q = 0; q < kQuestions; ++q) {
        attempt.answers.append(QJsonValue::Null);
    }
    journal.begin(attempt);
    journal.flush();

    QList<double> uiUs;
    QList<double> writeMs;
    QJsonArray answers = attempt.answers;
    for (int i = 0; i < kChanges; ++i) {
        answers[i % kQuestions] = QString("option %1").arg((i / kQuestions) % 4 + 1);
        const BackgroundWriter::Cost before = journal.writeCost();
        QElapsedTimer ui;
        ui.start();
        journal.setAnswers(answers);
        uiUs.append(ui.nsecsElapsed() / 1000.0);
        journal.flush(); // each change on disk before the next: one write per answer
        const BackgroundWriter::Cost after = journal.writeCost();
        if (after.writes > before.writes) {
            writeMs.append((after.totalNs - before.totalNs) / 1e6);
        }
    }
    const BackgroundWriter::Cost cost = journal.writeCost();
    std::printf("quiz journal, %d questions, %d answer changes, %lld bytes per write\n", kQuestions,
                kChanges, static_cast<long long>(QFile(journal.filePath()).size()));
    std::printf("  UI thread per answer:   median %.1f us, p95 %.1f us, max %.1f us\n",
                percentile(uiUs, 0.5), percentile(uiUs, 0.95), percentile(uiUs, 1.0));
    std::printf("  writer thread per write (flushed to disk): median %.2f ms, p95 %.2f ms, "
                "max %.2f ms; %lld writes, %lld failed\n",
                percentile(writeMs, 0.5), percentile(writeMs, 0.95), percentile(writeMs, 1.0),
                static_cast<long long>(cost.writes), static_cast<long long>(cost.failures));
    std::printf("ratio (UI thread median / 1 ms goal): %.4f\n", percentile(uiUs, 0.5) / 1000.0);
    Session::instance().end();
    return cost.failures == 0 ? 0 : 1;
}
