/*
 * Tracks one waiting reply by its pointer and start time, so that late answers can be told from
 * the current one.
 */
#include "app/common/rest/poll_request.h"

#include "app/common/rest/dio_reply.h"
#include "app/common/rest/rest_logging.h"
#include "app/core/timing.h"

#include <utility>

namespace qemi {

bool PollRequest::mayAsk() {
    // The QPointer is also null once the reply object has been destroyed.
    if (!m_reply) {
        return true;
    }
    const qint64 waited = Timing::current().monotonicMs() - m_startedAt;
    // With a period of 5000 ms, 15000 ms still waits and 15001 ms abandons.
    if (waited <= qint64(kPatiencePeriods) * m_periodMs) {
        return false;
    }
    qCInfo(lcNet) << "a poll's request waited" << waited << "ms; it is abandoned and sent again";
    abandon();
    return true;
}

void PollRequest::started(DioReply* reply) {
    m_reply = reply;
    m_startedAt = Timing::current().monotonicMs();
}

bool PollRequest::finish(const DioReply* reply) {
    if (m_reply.isNull() || m_reply.data() != reply) {
        return false;
    }
    m_reply = nullptr;
    return true;
}

void PollRequest::abandon() {
    // Cleared before abort(), so finish() returns false for the aborted reply.
    const QPointer<DioReply> waiting = std::exchange(m_reply, nullptr);
    if (waiting) {
        waiting->abort(); // its answer comes at once and is no longer the one waited for
    }
}

} // namespace qemi
