#pragma once

#include "app/common/rest/api_result.h"

class QNetworkRequest;

namespace qemi {

// Watches every request of DioClient. Before a request and after a successful answer it passes
// things on unchanged. On a failure that carries an answer whose body is a JSON object, before
// the failure reaches the caller, it reports on PortalEvents:
//   message == "Unauthenticated."  portalMessage(message), then sessionRefused();
//   reason  == "INVALID_DEVICE"    sessionRefused(), then portalMessage(message) when the message
//                                  is non-empty text.
// Both comparisons are exact and independent (an answer with both values gets both reports).
// Failures without an answer, and answers that are not a JSON object, pass untouched. Only the
// body's message and reason are logged. The API client shows nothing and navigates nowhere: the
// application reacts to the reports (SessionExpiry).
class DioInterceptor {
public:
    // How long after a refusal the application leaves the sign-in screen alone, and erases the
    // stored token.
    static constexpr int kLoginDelayMs = 100;
    static constexpr int kClearStorageDelayMs = 1000;

    void onRequest(QNetworkRequest&) const {}
    void onResponse(const ApiResult&) const {}
    void onError(const ApiResult& result) const;
};

} // namespace qemi
