#pragma once

#include "app/common/rest/dio_reply.h"

#include <QJsonArray>

namespace qemi::api {

// GET /api/quiz: the quiz list.
DioReply* getQuizzes();
// GET /api/quiz/details?quiz_id=<id>: one quiz with its questions.
DioReply* getQuizDetails(qint64 quizId);
// POST /api/quiz/submit {"quiz_id", "batch_id", "answer", "message"}; answer holds one text or
// null per question.
DioReply* submitQuiz(qint64 quizId, const QString& batchId, const QJsonArray& answer,
                     const QString& message);

} // namespace qemi::api
