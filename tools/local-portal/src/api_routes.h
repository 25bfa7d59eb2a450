#pragma once

#include "http_exchange.h"
#include "portal_context.h"

// The JSON API under /api: checks the session and the device, then runs the endpoint.
HttpResponse handleApi(PortalContext& ctx, const HttpRequest& request);

// Endpoints with multipart bodies (api_uploads.cpp).
HttpResponse submitAssignment(PortalContext& ctx, const HttpRequest& request);
HttpResponse submitContactMessage(PortalContext& ctx, const HttpRequest& request);
HttpResponse submitFeedback(PortalContext& ctx, const HttpRequest& request);
HttpResponse uploadProfileImage(PortalContext& ctx, const HttpRequest& request);

// 422 with a Laravel-style body naming the field.
HttpResponse validationError(const QString& field, const QString& message = {});
