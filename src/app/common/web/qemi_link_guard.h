#pragma once

#include <QWebEngineUrlRequestInterceptor>

namespace qemi {

// A qemi: address counts as a link only when a page navigates its own window there. An image,
// a frame or any other load of such an address from a page is blocked before it reaches the
// link stream.
class QemiLinkGuard : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;
};

} // namespace qemi
