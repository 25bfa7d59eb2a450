/*
 * Declares the builders that turn the portal's state into JSON. They take the context as const, so
 * a handler that needs up-to-date state, such as settled quiz marks, must update it before the
 * call.
 */
#pragma once

#include "portal_context.h"

#include <QJsonObject>

// The bodies of the portal's read endpoints, as its clients parse them.

QJsonObject envelope(const QJsonValue& data, const QString& message);
QString laravelTime(const QDateTime& time); // "2024-01-10T09:00:00.000000Z"
QString localTime(const QDateTime& time);   // "2024-01-10T09:00:00", no zone

QJsonObject profileBody(const PortalContext& ctx, const SessionStore::Session& session);
QJsonObject categoriesBody(const PortalContext& ctx);
// Gives an empty list, not an error, for an unknown category.
QJsonObject videosBody(const PortalContext& ctx, int categoryId);
QJsonObject quizListBody(const PortalContext& ctx);
QJsonObject quizDetailBody(const PortalContext& ctx, const QuizRecord& quiz);
QJsonObject assignmentsBody(const PortalContext& ctx);
QJsonObject threadBody(const PortalContext& ctx);
QJsonObject userFilesBody(const PortalContext& ctx);
QJsonObject notesBody(const PortalContext& ctx);
QJsonObject certificatesBody(const PortalContext& ctx);

QList<ChatMessage> chatMessages(const PortalContext& ctx);
