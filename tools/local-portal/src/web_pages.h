#pragma once

#include "http_exchange.h"
#include "portal_context.h"

#include <optional>

// The portal's web pages: sign-in, about, the dynamic page, the meeting page, a stand-in for the
// office-document viewer and the update feed.
std::optional<HttpResponse> handlePages(PortalContext& ctx, const HttpRequest& request);
