#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>

namespace qemi {

// What one request through DioClient ended with.
//
//   ok()            the portal answered with a status from 200 to 299 (and, for a JSON answer,
//                   the body decoded); every other outcome is a failure that the caller handles
//   statusCode      the HTTP status of the answer; 0 when no answer arrived (no connection,
//                   time-out, TLS refused, request not sent, cancelled)
//   data            the decoded body when the portal answered with a JSON content type (isJson)
//   body            the raw bytes of the answer (what getBlob yields)
//   uploadStatus()  what the upload helpers yield: the status code of a successful answer, and
//                   400 for any failure
//   unreceived      without an answer: the request surely did not reach the portal (the
//                   connection was refused, the host did not resolve, TLS failed, the request was
//                   not sent, or its body was not sent in full); false when it may have arrived
struct ApiResult {
    enum class Error {
        None,
        BadResponse, // an answer with a status outside 200-299
        Decode,      // a JSON answer that does not decode
        Timeout,     // no progress within the time-out
        Connection,  // refused, unreachable, closed before the answer was complete
        Tls,         // the portal's certificate was not trusted, or the handshake failed
        NotSent,     // refused before sending (address not allowed, file or identity unreadable)
        Cancelled,   // DioReply::abort()
        TooLarge,    // the answer is larger than such an answer may be; it was not read whole
    };

    Error error = Error::None;
    QString errorText; // for the debug log; never holds the token
    int statusCode = 0;
    QByteArray body;
    bool isJson = false;
    QJsonValue data = QJsonValue::Undefined;
    bool unreceived = false;

    bool ok() const { return error == Error::None; }
    bool hasResponse() const { return statusCode != 0; }
    int uploadStatus() const { return ok() ? statusCode : 400; }
};

} // namespace qemi
