#pragma once

#include "app/common/rest/dio_reply.h"
#include "app/common/rest/multipart_form.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QUrl>
#include <chrono>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

namespace qemi {

class AppTimer;

// What DioClient asks for: the verb, the address and the body.
struct RequestPlan {
    QByteArray verb; // "GET" or "POST"
    QUrl url;
    QByteArray jsonBody;  // POST with a JSON body
    QList<FormPart> form; // POST with a multipart/form-data body
    bool multipart = false;
    bool rawBytes = false; // a successful answer stays raw bytes (getBlob)
    // The largest answer read; 0: kMaxJsonBody, or kMaxBlobBody for raw bytes.
    qint64 maxBodyBytes = 0;
    std::chrono::milliseconds timeout{0};
    QNetworkAccessManager* manager = nullptr;
};

// The request behind a DioReply: checks the address, builds the secure header set, sends on the
// manager, follows same-or-safer redirects of GET requests (credentials chosen anew for each
// address), decodes JSON answers and runs the interceptor before finishing.
class DioRequest final : public DioReply {
    Q_OBJECT
public:
    static constexpr int kMaxRedirects = 5;
    // An answer larger than this is abandoned as it arrives, never held whole in memory.
    static constexpr qint64 kMaxJsonBody = 64LL * 1024 * 1024;
    static constexpr qint64 kMaxBlobBody = 512LL * 1024 * 1024;
    static DioRequest* start(RequestPlan plan);

private:
    explicit DioRequest(RequestPlan plan);
    void send(const QUrl& url);
    void onFinished(QNetworkReply* reply);
    void failLater(ApiResult::Error error, const QString& text);
    void complete(ApiResult result);
    void doAbort() override;
    // The inactivity time-out starts again: a byte moved.
    void stillMoving();

    RequestPlan m_plan;
    QPointer<QNetworkReply> m_reply;
    QUrl m_currentUrl;
    int m_redirects = 0;
    bool m_cancelled = false;
    bool m_tooLarge = false;
    bool m_timedOut = false;
    // The request's whole body went out (always for a GET).
    bool m_bodySent = false;
    // Runs on the program's timing, so a test moves it like every other timer.
    std::unique_ptr<AppTimer> m_idleTimer;
    QElapsedTimer m_elapsed;
};

} // namespace qemi
