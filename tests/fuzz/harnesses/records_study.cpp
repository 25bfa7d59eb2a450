// The records of assignments, course notes, certificates, personal files and chat messages,
// read from an answer body the way the API client decodes it, and then what reads them next.
// Every body is tried as each record: only JsonError may come out of a reader.
#include "fuzz_harness.h"
#include "try_record.h"

#include "app/common/download/download_manager.h"
#include "app/common/download/save_rule.h"
#include "app/common/rest/answer_decoding.h"
#include "app/data/json_reader.h"
#include "app/data/models/assignment_model.h"
#include "app/data/models/certificate_model.h"
#include "app/data/models/course_notes_model.h"
#include "app/data/models/user_chat_model.h"
#include "app/data/models/user_files_model.h"
#include "app/modules/documents/controllers/course_notes_controller.h"

#include <QTimeZone>

namespace qemi::fuzz {
namespace {

bool isPlainFileName(const QString& name) {
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) &&
           !name.contains(QLatin1Char('\\')) && !name.startsWith(QLatin1Char('.'));
}

void assignments(const AssignmentApiResponse& response) {
    const QDateTime now(QDate(2024, 3, 5), QTime(12, 0), Qt::UTC);
    for (const Assignment& a : response.data) {
        // Time only closes: an assignment closed now stays closed a year on, and one open a year
        // on was open now.
        const QDateTime later = now.addYears(1);
        FUZZ_REQUIRE(!a.isClosed(now) || a.isClosed(later));
        // A hand-in closes it whatever the date; without a hand-in or a rejection it stays open
        // however long after its due date.
        FUZZ_REQUIRE(!a.submitted || a.isClosed(QDateTime::fromSecsSinceEpoch(0, Qt::UTC)));
        FUZZ_REQUIRE(a.submitted || a.rejected || !a.isClosed(now.addYears(100)));
        // The date the portal wrote is kept as written.
        FUZZ_REQUIRE(!a.dueDate.isValid() || !a.dueDateText.isEmpty());
    }
}

void files(const UserFiles& response) {
    for (const FileData& f : response.data) {
        FUZZ_REQUIRE(!FileData::iconFor(f.type).isEmpty());
        const SaveName name{f.fileName,
                            f.type.isEmpty() ? std::nullopt : std::optional<QString>(f.type)};
        FUZZ_REQUIRE(isPlainFileName(name.fileName()));
        FUZZ_REQUIRE(isPlainFileName(name.fileName(3)));
    }
}

void notes(const CourseNotesApiResponse& response) {
    for (const Document& d : response.data) {
        // The type is the address's last part after a dot (the whole address without one), and
        // only exactly "pdf" opens in the PDF viewer.
        const QString type = d.documentType();
        FUZZ_REQUIRE(!type.contains(QLatin1Char('.')));
        FUZZ_REQUIRE(d.filePath.endsWith(type));
        FUZZ_REQUIRE(d.filePath.contains(QLatin1Char('.')) || type == d.filePath);
        const QString route = CourseNotesController::viewerRoute(type);
        FUZZ_REQUIRE(route ==
                     QLatin1String(type == QLatin1String("pdf") ? "/viewPdf" : "/loadCourseNotes"));
    }
}

void chat(const chat::MessageResponse& response) {
    // What the chat keeps of an answer reads back as the same messages.
    const chat::MessageResponse again = chat::MessageResponse::fromJson(response.toJson());
    FUZZ_REQUIRE(again.data.size() == response.data.size());
    for (qsizetype i = 0; i < response.data.size(); ++i) {
        FUZZ_REQUIRE(again.data.at(i).id == response.data.at(i).id);
        FUZZ_REQUIRE(again.data.at(i).formattedMessages == response.data.at(i).formattedMessages);
    }
}

} // namespace

int fuzzRecordsStudy(const std::uint8_t* data, std::size_t size) {
    const ApiResult answer =
        decodeAnswer(200, QByteArrayLiteral("application/json"), bytesOf(data, size), false);
    if (!answer.ok()) {
        FUZZ_REQUIRE(answer.error == ApiResult::Error::Decode);
        return 0;
    }
    tryRecord([&] { assignments(AssignmentApiResponse::fromJson(answer.data)); });
    tryRecord([&] { notes(CourseNotesApiResponse::fromJson(answer.data)); });
    tryRecord([&] {
        const CertificatesResponse certificates = CertificatesResponse::fromJson(answer.data);
        for (const Certificate& c : certificates.data) {
            const SaveName name = DownloadManager::nameFromAddress(QUrl(c.filePath));
            FUZZ_REQUIRE(isPlainFileName(name.fileName()));
        }
    });
    tryRecord([&] { files(UserFiles::fromJson(answer.data)); });
    tryRecord([&] { chat(chat::MessageResponse::fromJson(answer.data)); });
    return 0;
}

} // namespace qemi::fuzz
