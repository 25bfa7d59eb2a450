#pragma once

#include "app/common/rest/dio_reply.h"
#include "app/common/rest/multipart_form.h"
#include "app/common/rest/request_body.h"

#include <QString>
#include <chrono>
#include <optional>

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

    // Multipart POST of the text fields in order, then the file under fileField (its own name
    // as file name). Yields result().uploadStatus(): the answer's status code, 400 on any
    // failure (also an unreadable file, which sends nothing).
    DioReply* uploadFile(const QString& address, const QString& fileField, const QString& filePath,
                         const FormFields& fields = {}) const;
    // Multipart POST to the portal's /api/assignment/submit: the text fields in order, then the
    // file part "submissions_file" when a file is given. When ok(), result().data is the
    // portal's answer; otherwise the value is 400 (result().uploadStatus()).
    DioReply* uploadAssignment(const std::optional<QString>& filePath,
                               const FormFields& fields) const;
    // Multipart POST to the portal's /api/contact/submit: the file part "attachment_file" first
    // when a file is given, then the text fields in order. Yields result().uploadStatus().
    DioReply* sendMessageWithOptionalFile(const std::optional<QString>& filePath,
                                          const FormFields& fields) const;

    const Options& options() const { return m_options; }

private:
    DioReply* upload(const QString& address, const QList<FormPart>& parts) const;

    Options m_options;
};

} // namespace qemi
