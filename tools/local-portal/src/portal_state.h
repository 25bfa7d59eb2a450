#pragma once

#include "local_portal_types.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The portal's data for the demo student. Addresses are kept as paths on the portal and written
// out with the base address when a response is built.

struct CategoryRecord {
    int id = 0;
    QString title;
    int type = 1;
    std::optional<int> batchId;
};

struct VideoRecord {
    int id = 0;
    QString title;
    std::optional<QString> description;
    int batchId = 0;
    int categoryId = 0;
    bool isLink = false;
    QString mediaPath;
    std::optional<QString> thumbnailPath;
    std::optional<QString> notesPath;
};

struct QuestionRecord {
    QString question;
    QStringList options;
    QString correct;
};

struct QuizResultRecord {
    std::optional<int> marks;
    std::optional<QString> verdict;
};

struct QuizRecord {
    int id = 0;
    QString title;
    QString description;
    int attempts = 1; // attempts allowed
    int attemptsLeft = 1;
    int minutes = 10;
    QDateTime due;
    bool submitted = false;
    std::optional<QuizResultRecord> result;
    QList<QuestionRecord> questions;
    std::optional<QDateTime> marksDueAt; // a submission's result shows from then on
    QuizResultRecord pendingResult;
};

struct AssignmentResultRecord {
    std::optional<QString> title;
    std::optional<int> totalNumbers;
    std::optional<QString> result;
    std::optional<QString> status;
    std::optional<QString> remarks;
};

struct AssignmentRecord {
    enum class ResultForm { Null, Missing, Present };
    int id = 0;
    QString title;
    QString description;
    QDateTime due;
    bool submitted = false;
    bool rejected = false;
    ResultForm resultForm = ResultForm::Null;
    AssignmentResultRecord result;
};

struct UserFileRecord {
    int id = 0;
    std::optional<QString> name;
    std::optional<QString> type;
    std::optional<QString> size;
    std::optional<QString> date;
    QString downloadToken;
    QString mediaPath; // where its bytes are, relative to the media folder
};

struct NoteRecord {
    int id = 0;
    QString fileName;
    QString path;
    QString description;
};

struct CertificateRecord {
    int id = 0;
    QString fileName;
    QString downloadToken;
    QString path;
    QString type;
};

struct ChatRecord {
    QString text;                          // a plain message
    std::optional<QString> attachmentPath; // a file message: "files:" + base + path
    bool fromStudent = false;
    QString timestamp;
};

struct UploadedFile {
    QByteArray data;
    QByteArray contentType;
};

struct PortalState {
    QString studentName;
    QString fatherName;
    QString email;
    QString phone;
    QString rollNo;
    QString address;
    QString profileImageName;
    QDateTime joinedAt;

    QList<CategoryRecord> categories;
    QList<VideoRecord> videos;
    QList<QuizRecord> quizzes;
    QList<AssignmentRecord> assignments;
    QList<UserFileRecord> userFiles;
    QList<NoteRecord> notes;
    QList<CertificateRecord> certificates;
    QList<ChatRecord> thread;

    // Files the student sent, by their path on the portal.
    QHash<QString, UploadedFile> uploads;

    QList<QuizSubmission> quizSubmissions;
    QList<ProgressReport> progressReports;
    QList<AssignmentSubmission> assignmentSubmissions;
    QList<FeedbackSubmission> feedbackSubmissions;
    QList<ContactSubmission> contactSubmissions;

    QuizRecord* quiz(int id);
    const QuizRecord* quiz(int id) const;
    AssignmentRecord* assignment(int id);
    const AssignmentRecord* assignment(int id) const;
    // Shows the results of submissions whose marking time has come.
    void settleMarks(const QDateTime& now);

    // The demo student's data, with dates relative to now.
    static PortalState seeded(const QDateTime& now);
};
