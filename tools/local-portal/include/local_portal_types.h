#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrlQuery>

#include <optional>

// A fault the local portal plays on every request to one path (see LocalPortal::setFault).
// Refusals (expiredSession, invalidDevice, a status of 400 or more) answer without running the
// endpoint; the other modes run the endpoint and then spoil its answer. JSON paths are dotted:
// "data", "data.0.is_link" (array index), "data.*.id" (every element).
struct Fault {
    int delayMs = 0;        // wait this long before answering
    bool hold = false;      // keep the answer until LocalPortal::release(path)
    int status = 0;         // answer with this status (>= 400: with an error envelope)
    bool malformed = false; // the body becomes text that is not JSON
    QString missingKey; // drop this key of the JSON body ("data", "data.0.is_link", "data.*.id")
    QList<QPair<QString, QJsonValue>> setValues; // set these paths of the JSON body
    bool drop = false;              // send the headers and half the body, then close the connection
    bool expiredSession = false;    // answer 401 {"success":false,"message":"Unauthenticated."}
    bool invalidDevice = false;     // answer 403 with the reason "INVALID_DEVICE"
    std::optional<QByteArray> body; // replace the body verbatim
    QByteArray contentType;         // with body: its content type (default application/json)
    int times = -1;                 // how many requests it spoils; -1 until cleared

    // One mode each; combine by setting further members on the result.
    static Fault delay(int ms);
    // The answer waits until the test releases it: an order of answers that no time decides.
    static Fault held();
    static Fault httpStatus(int code);
    static Fault malformedBody();
    static Fault withoutKey(const QString& key);
    static Fault withValue(const QString& path, const QJsonValue& value); // e.g. null
    static Fault dropConnection();
    static Fault sessionExpired();
    static Fault wrongDevice();
    static Fault replaceBody(const QByteArray& bytes,
                             const QByteArray& type = QByteArrayLiteral("application/json"));
};

// One part of a multipart/form-data body, in the order received.
struct MultipartField {
    QString name;
    bool isFile = false;
    QString fileName; // the part's file name (file parts only)
    QByteArray contentType;
    QByteArray data;
    qint64 size() const { return data.size(); }
    QString text() const { return QString::fromUtf8(data); }
};

// A request as the portal received it. Header names are lower case, in the order received.
struct RecordedRequest {
    QString method;
    QString path;
    QUrlQuery query;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QJsonDocument json;              // the body when it is JSON, else null
    QList<MultipartField> multipart; // the parts when the body is multipart/form-data
    QDateTime receivedAt;

    bool hasHeader(const QByteArray& name) const;
    QByteArray header(const QByteArray& name) const; // first value, name matched case-insensitively
    const MultipartField* field(const QString& name) const; // first part of that name
};

struct QuizSubmission {
    int quizId = 0;
    QString batchId;
    QJsonArray answer;
    QString message;
    QDateTime receivedAt;
};

struct ProgressReport {
    QJsonValue batchId; // integer or null, as sent
    QJsonValue categoryId;
    QJsonValue videoId;
    QJsonArray watching; // [{"start": s, "end": e}, ...]
    QDateTime receivedAt;
};

struct AssignmentSubmission {
    int assignmentId = 0;
    QString batchId;
    QString userId;
    QString remarks;
    QString fileName; // empty when no file part was sent
    QByteArray fileData;
    QDateTime receivedAt;
};

struct FeedbackSubmission {
    QString batchId;
    QString message;
    QString fileName;
    QByteArray fileData;
    QDateTime receivedAt;
};

struct ContactSubmission {
    QString message;
    QString type;
    QString fileName; // empty when no attachment was sent
    QByteArray fileData;
    QDateTime receivedAt;
};

// One message of the thread, as GET /api/contact/showMessage writes it.
struct ChatMessage {
    QString text;
    QString side;
    QString timestamp;
    QString senderName;
    QString senderAvatar;
    bool isFromUserOne = false;
};
