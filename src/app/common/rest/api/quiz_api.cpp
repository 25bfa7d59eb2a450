/*
 * Builds the quiz requests; the quiz id travels in the query string when reading and in the body
 * when submitting.
 */
#include "app/common/rest/api/quiz_api.h"

#include "app/common/rest/api/api_address.h"
#include "app/common/rest/dio_client.h"
#include "app/common/rest/endpoints.h"

namespace qemi::api {

DioReply* getQuizzes() {
    return DioClient().get(address(Endpoints::quiz));
}

DioReply* getQuizDetails(qint64 quizId) {
    // Quiz 12 gives "?quiz_id=12"; a number needs no percent-encoding.
    return DioClient().get(address(Endpoints::quizDetails) + QStringLiteral("?quiz_id=") +
                           QString::number(quizId));
}

// quiz_id is passed as a number but batch_id as text, unlike the video requests, where both ids
// are numbers. The answer array is handed on as it is, so the caller must keep its entries in
// question order.
DioReply* submitQuiz(qint64 quizId, const QString& batchId, const QJsonArray& answer,
                     const QString& message) {
    return DioClient().post(address(Endpoints::quizSubmit), {{QStringLiteral("quiz_id"), quizId},
                                                             {QStringLiteral("batch_id"), batchId},
                                                             {QStringLiteral("answer"), answer},
                                                             {QStringLiteral("message"), message}});
}

} // namespace qemi::api
