#pragma once

#include "app/common/rest/dio_reply.h"
#include "app/common/rest/multipart_form.h"
#include "app/common/rest/request_body.h"

#include <QList>
#include <QString>
#include <chrono>

class QNetworkAccessManager;

namespace qemi {

// The API client. Every call sends one request with the secure header set (Header) and returns
// its DioReply at once; the result comes later on the UI event loop (see DioReply). Make a
// DioClient for each request, as a value: it holds no state, and every client shares the one
// connection pool of NetworkAccess::manager().
//
// Addresses are full addresses (AppSettings::portalAddress + a path of Endpoints). Requests go
// over https, or plain http to a loopback host only; the token and the device identity go only
// to the portal's own origin (RequestPolicy). A refused address fails with Error::NotSent, and
// nothing is sent.
//
// Failures reach the caller as a result that is not ok(); the interceptor (DioInterceptor) has
// looked at it first.
class DioClient {
public:
    // Connecting, sending and receiving: a transfer with no progress for this long fails with
    // Error::Timeout.
    static constexpr std::chrono::milliseconds kDefaultTimeout = std::chrono::seconds(2000);

    struct Options {
        std::chrono::milliseconds timeout = kDefaultTimeout;
        // Another manager than the shared one (benchmarks); not owned.
        QNetworkAccessManager* manager = nullptr;
    };

    DioClient() = default;
    explicit DioClient(Options options) : m_options(options) {}

    // GET; a JSON answer is decoded into result().data.
    DioReply* get(const QString& address) const;
    // POST of the fields as JSON text, keys in order; a JSON answer is decoded.
    DioReply* post(const QString& address, const JsonFields& data) const;
    // GET whose successful answer stays raw bytes in result().body. Failures reach the caller.
    DioReply* getBlob(const QString& address) const;

    // Multipart POST of the parts in the given order (text fields and files, see FormPart and
    // fieldParts). A JSON answer is decoded; result().uploadStatus() is the answer's status code,
    // 400 on any failure (also an unreadable file, which sends nothing).
    DioReply* upload(const QString& address, const QList<FormPart>& parts) const;

    const Options& options() const { return m_options; }

private:
    Options m_options;
};

} // namespace qemi
