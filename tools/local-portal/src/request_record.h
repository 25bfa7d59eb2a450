#pragma once

#include "http_exchange.h"
#include "local_portal_types.h"

#include <QJsonObject>

RecordedRequest recordOf(const HttpRequest& request, const QDateTime& receivedAt);
// The /__test/requests form of a recorded request (file parts by name, file name and size).
QJsonObject recordToJson(const RecordedRequest& record);
