#pragma once

#include "app/common/rest/dio_reply.h"

#include <QPointer>
#include <QtGlobal>

namespace qemi {

// The request a poll waits for. A tick does not ask while it waits (an older answer must never
// arrive after a newer one, and ticks must not pile up on a slow line), but a request that has
// waited longer than kPatiencePeriods of the poll's periods is taken for lost: the next tick
// abandons it, drops its answer, and asks again. The requests' own time-outs are far longer (a
// slow upload is normal), so without this one stalled connection would stop the list for them.
//
//   if (!m_poll.mayAsk()) return;
//   DioReply* reply = api::getX();
//   m_poll.started(reply);
//   reply->then(this, [this, reply](const ApiResult& r) {
//       if (!m_poll.finish(reply)) return; // abandoned, or dropped
//       ...
//   });
class PollRequest {
public:
    static constexpr int kPatiencePeriods = 3;

    explicit PollRequest(int periodMs) : m_periodMs(periodMs) {}

    // Whether a request may be sent now: none waits, or the one waiting has waited too long (it
    // is abandoned here).
    bool mayAsk();
    // The request just sent; its wait counts from now on the program's clock.
    void started(DioReply* reply);
    // The answer of reply arrived: true when it is the one waited for (it no longer waits).
    bool finish(const DioReply* reply);
    // Drops the waiting request, its answer unread (the section closes, the session ends).
    void abandon();

    bool isWaiting() const { return !m_reply.isNull(); }
    DioReply* reply() const { return m_reply.data(); }

private:
    int m_periodMs;
    QPointer<DioReply> m_reply;
    qint64 m_startedAt = 0;
};

} // namespace qemi
