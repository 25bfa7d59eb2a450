/*
 * Holds progress reports in a queue and posts them one by one. send() appends a report, and
 * sendHead() takes the oldest out of the queue and the file before it posts it. The answer either
 * puts that report back at the front and arms the timer, or lets the next one go. The student's id
 * names the file, so until a profile is known the queue lives in memory only. The generation
 * number rises when a session ends, which makes an answer from the old session leave the new queue
 * alone.
 */
#include "app/modules/videos/controllers/watch_report_outbox.h"

#include "app/common/rest/dio_reply.h"
#include "app/common/session/session.h"
#include "app/common/storage/private_file.h"
#include "app/modules/videos/player/videos_logging.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <algorithm>

namespace qemi {

namespace {

const QString kFileName = QStringLiteral("watch-reports.json");
const QString kReports = QStringLiteral("reports");
const QString kBatchId = QStringLiteral("batch_id");
const QString kCategoryId = QStringLiteral("category_id");
const QString kVideoId = QStringLiteral("video_id");
const QString kWatching = QStringLiteral("watching");
const QString kStart = QStringLiteral("start");
const QString kEnd = QStringLiteral("end");
const QString kMadeAt = QStringLiteral("made_at_ms");
const QString kTries = QStringLiteral("tries");

// A missing id is written as null, which idOf() reads back as missing.
QJsonValue idValue(const std::optional<qint64>& id) {
    return id ? QJsonValue(*id) : QJsonValue(QJsonValue::Null);
}

// JSON numbers are read through a double, so ids come back exactly up to 2^53.
std::optional<qint64> idOf(const QJsonValue& v) {
    return v.isDouble() ? std::optional<qint64>(static_cast<qint64>(v.toDouble())) : std::nullopt;
}

} // namespace

WatchReportOutbox::WatchReportOutbox(QObject* parent) : QObject(parent) {
    connect(&Session::instance(), &Session::profileChanged, this,
            &WatchReportOutbox::studentChanged);
    connect(&Session::instance(), &Session::ended, this, &WatchReportOutbox::endSession);
    // The profile may have been loaded before this object connected, and then no signal would
    // bring its reports in.
    studentChanged();
}

WatchReportOutbox::~WatchReportOutbox() {
    ++m_generation;
    discardTimer(m_timer);
    // A report on its way is left to arrive; it is not kept, as it may have arrived.
}

bool WatchReportOutbox::mayResend(const ApiResult& result) {
    if (result.ok() || result.error == ApiResult::Error::Cancelled) {
        return false;
    }
    // Once there is an answer its status alone decides: 503 gives true, 500 gives false. The
    // unreceived flag counts only when no answer came.
    if (result.hasResponse()) {
        return result.statusCode == 429 || result.statusCode == 503;
    }
    return result.unreceived;
}

int WatchReportOutbox::delayMs(int tries) {
    static constexpr int kDelays[] = {15000, 30000, 60000};
    // One failed try gives 15000 ms and three give 60000; from the fourth on, and for any count
    // below 1, it is 120000.
    return tries >= 1 && tries <= 3 ? kDelays[tries - 1] : 120000;
}

QString WatchReportOutbox::filePath() const {
    return m_student ? PrivateFile::ofStudent(*m_student, kFileName) : QString();
}

void WatchReportOutbox::send(Report report) {
    // Zero means that the caller set no time. The age limit counts from this value, and a resend
    // keeps it.
    if (report.madeAtMs == 0) {
        report.madeAtMs = Timing::current().nowMs();
    }
    m_queue.append(std::move(report));
    save();
    emit waitingChanged();
    // With a request out, the new report just waits: the handler in sendHead() reaches it after
    // the answer.
    if (!m_reply) {
        // A report falls due: whatever waits goes now, oldest first.
        discardTimer(m_timer);
        sendHead();
    }
}

void WatchReportOutbox::schedule(qint64 delayMs) {
    discardTimer(m_timer);
    // No timer is needed while a request is out, as its answer calls schedule() or sendHead()
    // itself.
    if (m_queue.isEmpty() || m_reply) {
        return;
    }
    m_timer = Timing::current().createTimer();
    connect(m_timer.get(), &AppTimer::timeout, this, &WatchReportOutbox::sendHead);
    m_timer->start(static_cast<int>(std::max<qint64>(0, delayMs)), false);
}

void WatchReportOutbox::sendHead() {
    discardTimer(m_timer);
    // Comes before the check for an empty queue, because it may drop the last report.
    dropStale();
    if (m_reply || m_queue.isEmpty()) {
        return;
    }
    // Until the portal's answer shows that it did not arrive, the report is not kept: a report
    // that may have arrived is never sent again.
    const Report report = m_queue.takeFirst();
    save();
    const quint64 generation = m_generation;
    m_reply =
        api::postCourseProgress(report.batchId, report.categoryId, report.videoId, report.watching);
    // The handler holds its own copy of the report, since neither the queue nor the file has it
    // any more.
    m_reply->then(this, [this, generation, report](const ApiResult& result) {
        if (generation != m_generation) {
            return; // the session ended meanwhile
        }
        // Must be cleared before the calls below: schedule() and sendHead() both return early
        // while a reply is set.
        m_reply = nullptr;
        if (mayResend(result)) {
            Report again = report;
            again.tries += 1;
            qCInfo(lcPlayer) << "a progress report did not reach the portal (" << result.errorText
                             << result.statusCode << "); it goes again";
            // Back at the front, so it still goes before newer reports. A first failure raises
            // tries from 0 to 1, and the next send is due in 15 s.
            m_queue.prepend(again);
            save();
            emit waitingChanged();
            schedule(delayMs(again.tries));
            return;
        }
        if (!result.ok()) {
            qCInfo(lcPlayer) << "a progress report failed and may have arrived; it is not sent "
                                "again:"
                             << result.errorText << result.statusCode;
        }
        emit waitingChanged();
        sendHead();
    });
}

void WatchReportOutbox::dropStale() {
    const qint64 oldest = Timing::current().nowMs() - kMaxAgeMs;
    const qsizetype before = m_queue.size();
    // A report exactly 7 days old stays, as only a smaller time is dropped. The whole queue is
    // checked, so the result does not depend on its order.
    m_queue.removeIf([oldest](const Report& r) { return r.madeAtMs < oldest; });
    if (m_queue.size() != before) {
        qCInfo(lcPlayer) << before - m_queue.size() << "progress reports older than 7 days dropped";
        save();
        emit waitingChanged();
    }
}

void WatchReportOutbox::studentChanged() {
    const ProfileData* profile = Session::instance().profileData();
    // A repeated signal for the same student must stop here. With A both queued and in the file,
    // going on would load A and then append the queued A, and it would be sent twice.
    if (!profile || (m_student && *m_student == profile->data.id)) {
        return;
    }
    m_student = profile->data.id;
    // Reports made before the profile was known follow those kept from an earlier run.
    const QList<Report> unsaved = m_queue;
    // load() empties the queue first, hence the copy taken above.
    load();
    m_queue.append(unsaved);
    save();
    emit waitingChanged();
    if (!m_reply) {
        sendHead();
    }
}

void WatchReportOutbox::endSession() {
    ++m_generation;
    discardTimer(m_timer);
    m_reply = nullptr; // left to arrive; its answer is not wanted any more
    m_writer.flush();
    // The file stays: the reports go when this student signs in again.
    m_student.reset();
    if (!m_queue.isEmpty()) {
        m_queue.clear();
        emit waitingChanged();
    }
}

void WatchReportOutbox::load() {
    m_queue.clear();
    bool unreadable = false;
    const QJsonArray reports =
        PrivateFile::readObject(filePath(), &unreadable).value(kReports).toArray();
    if (unreadable) {
        qCWarning(lcPlayer) << "the kept progress reports cannot be read";
        return;
    }
    for (const QJsonValue& v : reports) {
        const QJsonObject o = v.toObject();
        // An entry without a segment list or a time is skipped by itself; the others still load.
        if (!o.value(kWatching).isArray() || !o.value(kMadeAt).isDouble()) {
            continue;
        }
        Report r;
        r.batchId = idOf(o.value(kBatchId));
        r.categoryId = idOf(o.value(kCategoryId));
        r.videoId = idOf(o.value(kVideoId));
        for (const QJsonValue& s : o.value(kWatching).toArray()) {
            r.watching.append({static_cast<qint64>(s[kStart].toDouble()),
                               static_cast<qint64>(s[kEnd].toDouble())});
        }
        r.madeAtMs = static_cast<qint64>(o.value(kMadeAt).toDouble());
        r.tries = o.value(kTries).toInt();
        m_queue.append(r);
    }
}

void WatchReportOutbox::save() {
    if (!m_student) {
        // Without a student there is no file to write. The reports stay in the queue until
        // studentChanged() saves them.
        return;
    }
    if (m_queue.isEmpty()) {
        m_writer.remove(filePath());
        return;
    }
    QJsonArray reports;
    for (const Report& r : m_queue) {
        QJsonArray watching;
        for (const api::WatchedSegment& s : r.watching) {
            watching.append(QJsonObject{{kStart, s.start}, {kEnd, s.end}});
        }
        reports.append(QJsonObject{{kBatchId, idValue(r.batchId)},
                                   {kCategoryId, idValue(r.categoryId)},
                                   {kVideoId, idValue(r.videoId)},
                                   {kWatching, watching},
                                   {kMadeAt, r.madeAtMs},
                                   {kTries, r.tries}});
    }
    m_writer.write(filePath(),
                   QJsonDocument(QJsonObject{{kReports, reports}}).toJson(QJsonDocument::Compact));
}

} // namespace qemi
