/*
 * Builds the lecture requests, including the progress report, whose segments are converted one by
 * one into nested field lists.
 */
#include "app/common/rest/api/video_api.h"

#include "app/common/rest/api/api_address.h"
#include "app/common/rest/dio_client.h"
#include "app/common/rest/endpoints.h"

namespace qemi::api {
namespace {

// An empty QVariant keeps the field in the body with a null value instead of leaving it out. An id
// of 0 is a real value and stays 0.
QVariant idOrNull(std::optional<qint64> id) {
    return id ? QVariant(*id) : QVariant();
}

} // namespace

DioReply* getCategories() {
    return DioClient().get(address(Endpoints::categories));
}

DioReply* getCategoryWiseVideos(qint64 categoryId, qint64 batchId) {
    return DioClient().post(
        address(Endpoints::categoryWiseVideos),
        {{QStringLiteral("category_id"), categoryId}, {QStringLiteral("batch_id"), batchId}});
}

DioReply* postCourseProgress(std::optional<qint64> batchId, std::optional<qint64> categoryId,
                             std::optional<qint64> videoId, const QList<WatchedSegment>& watching) {
    // Segments keep the order of the list, and an empty list still sends "watching" as an empty
    // list.
    QVariantList segments;
    for (const WatchedSegment& s : watching) {
        // fromValue wraps the inner fields so they fit in a QVariantList. A stretch from 30 that
        // is still open goes out with start 30 and end 0.
        segments.append(QVariant::fromValue(
            JsonFields{{QStringLiteral("start"), s.start}, {QStringLiteral("end"), s.end}}));
    }
    return DioClient().post(address(Endpoints::courseProgress),
                            {{QStringLiteral("batch_id"), idOrNull(batchId)},
                             {QStringLiteral("category_id"), idOrNull(categoryId)},
                             {QStringLiteral("video_id"), idOrNull(videoId)},
                             {QStringLiteral("watching"), segments}});
}

} // namespace qemi::api
