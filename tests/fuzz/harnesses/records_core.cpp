// The records of the profile, the video catalogue and the quizzes, read from an answer body the
// way the API client decodes it, and then what reads them next: the lecture rows and the quiz
// cards. Every body is tried as each record: only JsonError may come out of a reader.
#include "fuzz_harness.h"
#include "try_record.h"

#include "app/common/rest/answer_decoding.h"
#include "app/data/json_reader.h"
#include "app/data/models/quiz_detail.h"
#include "app/data/models/quiz_response.h"
#include "app/data/models/user_profile.h"
#include "app/data/models/video_catalogue.h"
#include "app/modules/quiz/controllers/quiz_list_model.h"
#include "app/modules/videos/controllers/lecture_rows.h"

#include <QTimeZone>

namespace qemi::fuzz {
namespace {

void lectureRows(const VideosResponseModel& videos) {
    for (qsizetype i = 0; i < videos.data.size(); ++i) {
        const QString& title = videos.data.at(i).title;
        const QString row = LectureRows::numbered(static_cast<int>(i), title);
        // The row reads back as its position, counted from 1 in at least two digits, and the
        // title unchanged.
        const qsizetype dash = row.indexOf(QStringLiteral(" - "));
        FUZZ_REQUIRE(row.startsWith(QLatin1Char(' ')) && dash >= 3);
        bool isNumber = false;
        FUZZ_REQUIRE(row.mid(1, dash - 1).toLongLong(&isNumber) == i + 1 && isNumber);
        FUZZ_REQUIRE(row.mid(dash + 3) == title);
    }
}

void quizCards(const QuizResponse& quizzes) {
    const QDateTime now(QDate(2024, 3, 5), QTime(12, 0), Qt::UTC);
    for (const Quiz& quiz : quizzes.data) {
        const QuizCardValues card = QuizCardValues::from(quiz, now);
        FUZZ_REQUIRE(card.status == QLatin1String("Not Submitted") ||
                     card.status == QLatin1String("Submitted") ||
                     card.status == QLatin1String("Expired"));
        // Marks are "NA" or a number that reads back as the portal's.
        bool isNumber = false;
        const qlonglong marks = card.marks.toLongLong(&isNumber);
        FUZZ_REQUIRE(card.marks == QLatin1String("NA") || isNumber);
        if (isNumber) {
            FUZZ_REQUIRE(quiz.result && quiz.result->resultsNumbers &&
                         marks == *quiz.result->resultsNumbers);
        }
        // A due date is either shown as "05 Mar 24" or not at all.
        FUZZ_REQUIRE(card.dueDate.isEmpty() || card.dueDate.size() == 9);
        // A card never changes from one reading of the same quiz to the next.
        FUZZ_REQUIRE(QuizCardValues::from(quiz, now) == card);
    }
}

} // namespace

int fuzzRecordsCore(const std::uint8_t* data, std::size_t size) {
    const ApiResult answer =
        decodeAnswer(200, QByteArrayLiteral("application/json"), bytesOf(data, size), false);
    if (!answer.ok()) {
        FUZZ_REQUIRE(answer.error == ApiResult::Error::Decode);
        return 0;
    }
    tryRecord([&] { UserProfile::fromJson(answer.data); });
    tryRecord([&] { UserCourseCategories::fromJson(answer.data); });
    tryRecord([&] { lectureRows(VideosResponseModel::fromJson(answer.data)); });
    tryRecord([&] { quizCards(QuizResponse::fromJson(answer.data)); });
    tryRecord([&] { QuizDetail::fromJson(answer.data); });
    return 0;
}

} // namespace qemi::fuzz
