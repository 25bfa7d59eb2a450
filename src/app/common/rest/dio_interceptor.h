#pragma once

#include "app/common/rest/api_result.h"

class QNetworkRequest;

namespace qemi {

// Watches every request of DioClient. Before a request and after a successful answer it passes
// things on unchanged. On a failure that carries an answer whose body is a JSON object, before
// the failure reaches the caller:
//   message == "Unauthenticated."  an error toast with the message, then the return to sign-in;
//   reason  == "INVALID_DEVICE"    the return to sign-in, then an error toast with the message.
// Both comparisons are exact and independent (an answer with both values gets both reactions).
// Failures without an answer, and answers that are not a JSON object, pass untouched. Only the
// body's message and reason are logged.
class DioInterceptor {
public:
    static constexpr int kLoginDelayMs = 100;
    static constexpr int kClearStorageDelayMs = 1000;

    void onRequest(QNetworkRequest&) const {}
    void onResponse(const ApiResult&) const {}
    void onError(const ApiResult& result) const;

    // The return to sign-in: emits SessionEvents::sessionEnded() now, then, through the timing
    // seam, leaves the sign-in screen alone on the navigation stack after 100 ms and erases the
    // stored token after 1 s.
    static void navigateToLoginPage();
};

} // namespace qemi
