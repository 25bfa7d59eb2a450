#pragma once

#include "http_exchange.h"
#include "portal_context.h"

#include <optional>

// Files: media under /media (lectures signed, the welcome video behind the session), profile
// pictures and chat attachments under /uploads, all with byte ranges.
std::optional<HttpResponse> handleFiles(PortalContext& ctx, const HttpRequest& request);

// A file of the media folder (path relative to it), honouring the request's Range header.
HttpResponse serveMediaFile(const PortalContext& ctx, const QString& relativePath,
                            const HttpRequest& request);

// Whether noune/hash carry a valid signature under the key.
bool hasValidSignature(const HttpRequest& request, const QByteArray& key);

QByteArray contentTypeFor(const QString& fileName);
