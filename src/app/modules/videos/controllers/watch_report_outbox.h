#pragma once

#include "app/common/rest/api/video_api.h"
#include "app/common/rest/api_result.h"
#include "app/common/storage/background_writer.h"
#include "app/core/timing.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <memory>
#include <optional>

namespace qemi {

// The lectures' progress reports on their way to the portal, oldest first, one at a time. A
// report that provably did not reach the portal (the connection was refused, the host did not
// resolve, TLS failed, its body was not sent in full, or the portal answered 429 or 503) is kept
// and sent again, the same body, before any newer report: 15 s, 30 s and 60 s later, then every
// 2 minutes, at once when a newer report falls due, and at the next sign-in (the reports are
// kept in a file of the student's own). A report that may have arrived is never sent twice, so
// no watched second counts twice; any other failure drops it, and so does an age of 7 days.
class WatchReportOutbox : public QObject {
    Q_OBJECT
public:
    struct Report {
        std::optional<qint64> batchId;
        std::optional<qint64> categoryId;
        std::optional<qint64> videoId;
        QList<api::WatchedSegment> watching;
        qint64 madeAtMs = 0; // the wall clock when it fell due
        int tries = 0;       // sends that provably did not arrive
    };
    static constexpr qint64 kMaxAgeMs = 7LL * 24 * 60 * 60 * 1000;

    explicit WatchReportOutbox(QObject* parent = nullptr);
    ~WatchReportOutbox() override;

    // Whether a report that ended so surely did not reach the portal.
    static bool mayResend(const ApiResult& result);
    // The wait before send number tries + 1.
    static int delayMs(int tries);

    // A report falls due: it goes after those that wait (which go at once, too).
    void send(Report report);
    qsizetype waitingCount() const { return m_queue.size(); }
    bool isSending() const { return m_reply != nullptr; }
    // The signed-in student's file; empty without a student.
    QString filePath() const;
    void flush() { m_writer.flush(); }

signals:
    void waitingChanged();

private:
    void studentChanged();
    void endSession();
    void schedule(qint64 delayMs);
    void sendHead();
    void answered(const ApiResult& result);
    // Drops the reports older than 7 days.
    void dropStale();
    void load();
    void save();

    std::optional<qint64> m_student;
    QList<Report> m_queue;
    std::unique_ptr<AppTimer> m_timer;
    QPointer<DioReply> m_reply;
    quint64 m_generation = 0;
    BackgroundWriter m_writer;
};

} // namespace qemi
