#pragma once

#include "app/common/rest/dio_reply.h"

#include <QList>
#include <optional>

namespace qemi::api {

// One watched stretch of a lecture, in whole seconds; end is 0 while it is still open.
struct WatchedSegment {
    qint64 start = 0;
    qint64 end = 0;
};

// GET /api/categories: the student's course categories.
DioReply* getCategories();
// POST /api/categoryWise/Videos {"category_id", "batch_id"}: the lectures of one category.
DioReply* getCategoryWiseVideos(qint64 categoryId, qint64 batchId);
// POST /api/course/progress {"batch_id", "category_id", "video_id", "watching"}; an absent id is
// sent as null, each segment as {"start", "end"}.
DioReply* postCourseProgress(std::optional<qint64> batchId, std::optional<qint64> categoryId,
                             std::optional<qint64> videoId, const QList<WatchedSegment>& watching);

} // namespace qemi::api
