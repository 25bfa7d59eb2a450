#pragma once

#include "http_exchange.h"
#include "local_portal_types.h"

#include <QJsonObject>

#include <optional>

// The answer of a fault that refuses the request outright (expired session, wrong device, an
// error status); nothing when the endpoint should run.
std::optional<HttpResponse> refusalFor(const Fault& fault);
// Spoils an endpoint's answer as the fault says (success status, body, missing key, malformed).
void spoil(HttpResponse& response, const Fault& fault);

// The /__test/fault JSON form: {path, delay_ms, status, malformed, missing_key, drop,
// expired_session, invalid_device, body, content_type, times}.
Fault faultFromJson(const QJsonObject& json);
QJsonObject faultToJson(const Fault& fault);
