/*
 * Keeps a reply to a single outcome: the first result is stored, announced and followed by
 * deletion, and later ones are dropped.
 */
#include "app/common/rest/dio_reply.h"

namespace qemi {

void DioReply::abort() {
    if (!m_finished) {
        doAbort();
    }
}

DioReply* DioReply::then(QObject* context, std::function<void(const ApiResult&)> fn) {
    QObject* receiver = context ? context : this;
    if (m_finished) {
        // The result is copied because this reply may be deleted before the queued call runs.
        QMetaObject::invokeMethod(
            receiver, [result = m_result, fn = std::move(fn)]() { fn(result); },
            Qt::QueuedConnection);
        return this;
    }
    connect(this, &DioReply::finished, receiver, [this, fn = std::move(fn)]() { fn(m_result); });
    return this;
}

void DioReply::finish(ApiResult result) {
    if (m_finished) {
        return;
    }
    m_result = std::move(result);
    m_finished = true;
    emit finished();
    deleteLater();
}

} // namespace qemi
