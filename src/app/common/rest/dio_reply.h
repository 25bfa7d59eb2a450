#pragma once

#include "app/common/rest/api_result.h"

#include <QObject>
#include <functional>

namespace qemi {

// One request in flight through DioClient. It finishes later on the UI event loop, never inside
// the call that started it, emits finished() once and then deletes itself (deleteLater), so
// callers never delete it; keep it only in a QPointer.
//
//   DioClient().get(address)->then(this, [this](const ApiResult& r) {
//       if (!r.ok()) { ... the caller's own failure handling ...; return; }
//       ... r.data ...
//   });
//
// then() calls back only while its context object lives: a controller destroyed while its
// request runs is not called.
class DioReply : public QObject {
    Q_OBJECT
public:
    const ApiResult& result() const { return m_result; }
    bool isFinished() const { return m_finished; }

    // Ends the request now; finished() comes at once with ApiResult::Error::Cancelled.
    void abort();

    // Calls fn with the result when the request has finished, unless context (this reply
    // when null) has been destroyed first. Returns this reply.
    DioReply* then(QObject* context, std::function<void(const ApiResult&)> fn);

signals:
    void finished();
    // An upload's bytes sent so far and its size (total -1 while unknown).
    void uploadProgress(qint64 sent, qint64 total);

protected:
    DioReply() = default;
    // Stores the result, emits finished() and schedules the reply's deletion.
    void finish(ApiResult result);
    virtual void doAbort() = 0;

private:
    ApiResult m_result;
    bool m_finished = false;
};

} // namespace qemi
