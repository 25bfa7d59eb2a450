// The video catalogue, the lecture lists' operations, the notes download and the values the
// watermark and the video screen read: the HomeController members declared in the header's
// catalogue block.
#include "home_controller.h"

#include "../../../common/download/download_manager.h"
#include "../../../common/events/event_bus.h"
#include "../../../common/rest/api/video_api.h"
#include "../../../data/models/video_catalogue.h"
#include "../../widgets/toast_model.h"

#include <QLoggingCategory>
#include <QUrl>

// Loads the video categories of a session and, on demand, the lectures of one category, then
// supplies the values shown beside a lecture. getUserVideoCategories builds rows with empty
// lecture lists; getCategoryWiseVideos later replaces one row with the same row plus its lectures.
// Both remember the session and load counters they started under and drop an answer once either
// counter has moved on. Downloads run one at a time, and setDownloadState changes their flag and
// progress together. The tab checks store nothing: they are worked out on each call from the
// current lecture and the selected tab.
Q_LOGGING_CATEGORY(lcCatalogue, "qemi.videos")

namespace qemi {

namespace {

const QString kNotes = QStringLiteral("notes");
const QString kDescription = QStringLiteral("description");
const QString kIndex = QStringLiteral("index");
const QString kVideos = QStringLiteral("videos");

const QString kDownloaded =
    QStringLiteral("Your file has been downloaded, Please find them in your Documents.");
const QString kDownloadFailed =
    QStringLiteral("We can not download this file at the moment, please try again later.");

// The playback code reads videoId, batchId, categoryId, description, videoPath and notes from a
// lecture map by these same keys. A key renamed on one side only fails silently, because a missing
// entry reads as an empty text or 0.
QVariantMap videoMap(const VideoData& v) {
    return {{QStringLiteral("videoId"), v.id},
            {QStringLiteral("title"), v.title},
            {QStringLiteral("batchId"), v.batchId},
            {QStringLiteral("categoryId"), v.categoryId},
            {kDescription, v.courseDescription},
            {QStringLiteral("videoPath"), v.videoPath},
            {kNotes, v.notes}};
}

// The index has to equal the row's position in m_videoCategories: getCategoryWiseVideos finds the
// row to fill by this value.
QVariantMap categoryMap(const QString& title, int id, int index, int batchId,
                        const QVariantList& videos) {
    return {{QStringLiteral("title"), title},
            {QStringLiteral("id"), id},
            {kIndex, index},
            {QStringLiteral("batchId"), batchId},
            {kVideos, videos}};
}

} // namespace

// Must run once per controller, since a second call would connect again and send
// lectureInfoChanged twice for each change.
void HomeController::setUpCatalogue() {
    // The lecture's info tabs follow the current lecture and the selected tab.
    connect(this, &HomeController::selectedVideoInfoTabChanged, this,
            &HomeController::lectureInfoChanged);
    connect(this, &HomeController::currentVideoChanged, this, &HomeController::lectureInfoChanged);
}

QVariantMap HomeController::currentLecture() const {
    return m_currentVideo;
}

// The specific signal goes out only on a change, but updated goes out on every call.
void HomeController::setVideosLoading(bool loading) {
    if (m_isVideosLoading != loading) {
        m_isVideosLoading = loading;
        emit isVideosLoadingChanged();
    }
    emit updated();
}

void HomeController::getUserVideoCategories() {
    // A new load starts from an empty catalogue: a second sign-in would otherwise append the
    // categories again with indices that no longer match their positions.
    clearVideoCatalogue();
    // An answer to an older load returns before it takes its index off this list. Without the
    // clear, that category would count as on its way for good and could not be requested again.
    m_pendingCategoryIndices.clear();
    // Raised before the copy below is taken. If load 3 is still on its way when a new one makes
    // the counter 4, the answer carrying 3 no longer matches and is dropped.
    ++m_catalogueLoad;
    setVideosLoading(true);
    const quint64 generation = m_sessionGeneration;
    const quint64 load = m_catalogueLoad;
    api::getCategories()->then(this, [this, generation, load](const ApiResult& result) {
        if (generation != m_sessionGeneration || load != m_catalogueLoad) {
            return; // the session ended, or a newer load started, while it was on its way
        }
        // A failed request and an answer that does not parse end in the same handler, so the
        // loading flag is lowered after either one.
        try {
            if (!result.ok()) {
                throw std::runtime_error(result.errorText.toStdString());
            }
            // The whole answer parses before the first category is added.
            const UserCourseCategories categories = UserCourseCategories::fromJson(result.data);
            for (const CourseCategory& c : categories.data) {
                // The size is read before the row is added, so the rows get the indices 0, 1, 2 in
                // the order of the answer.
                m_videoCategories.append(categoryMap(
                    c.title, c.id, static_cast<int>(m_videoCategories.size()), c.batchId, {}));
            }
            if (!categories.data.isEmpty()) {
                emit videoCategoriesChanged();
            }
        } catch (const std::exception& e) {
            qCWarning(lcCatalogue) << "the categories did not load:" << e.what();
        }
        setVideosLoading(false);
    });
}

// An index is pending while its request runs and moves to the loaded list only on success. After a
// failure it is in neither list, so the next call for that category asks again.
void HomeController::getCategoryWiseVideos(int categoryId, int batchId, int index) {
    if (m_loadedCategoryIndices.contains(index) || m_pendingCategoryIndices.contains(index)) {
        return; // loaded once for good, or on its way
    }
    m_pendingCategoryIndices.append(index);
    if (m_loadingCategoryIndex != index) {
        m_loadingCategoryIndex = index;
        emit loadingCategoryIndexChanged();
    }
    setVideosLoading(true);
    const quint64 generation = m_sessionGeneration;
    const quint64 load = m_catalogueLoad;
    api::getCategoryWiseVideos(categoryId, batchId)
        ->then(this, [this, generation, load, index](const ApiResult& result) {
            if (generation != m_sessionGeneration || load != m_catalogueLoad) {
                return; // for a catalogue that is gone
            }
            m_pendingCategoryIndices.removeAll(index);
            try {
                if (!result.ok()) {
                    throw std::runtime_error(result.errorText.toStdString());
                }
                const VideosResponseModel answer = VideosResponseModel::fromJson(result.data);
                QVariantList videos;
                for (const VideoData& v : answer.data) {
                    videos.append(videoMap(v));
                }
                for (qsizetype j = 0; j < m_videoCategories.size(); ++j) {
                    const QVariantMap c = m_videoCategories.at(j).toMap();
                    if (c.value(kIndex).toInt() == index) {
                        // The map read above is a copy, so changing it would not reach the list;
                        // the whole row is rebuilt and stored back, with its position as the
                        // index.
                        m_videoCategories[j] =
                            categoryMap(c.value(QStringLiteral("title")).toString(),
                                        c.value(QStringLiteral("id")).toInt(), static_cast<int>(j),
                                        c.value(QStringLiteral("batchId")).toInt(), videos);
                    }
                }
                emit videoCategoriesChanged();
                m_loadedCategoryIndices.append(index);
            } catch (const std::exception& e) {
                qCWarning(lcCatalogue)
                    << "the lectures of category" << index << "did not load:" << e.what();
            }
            setVideosLoading(false);
        });
}

// The new state is set before the event is fired, so a listener that reads it sees the value that
// matches the event.
void HomeController::toggleVideoExpansion(bool expanded) {
    setVideoExpansionExpanded(expanded);
    mainAppEventBus().fire(expanded ? AppEvent::SetVideo : AppEvent::CollapseExpansionTile);
}

// A progress of -1 stands for a running download whose size is not known. Progress is updated
// before the flag, so a listener told that a download began or ended already reads the matching
// progress.
void HomeController::setDownloadState(bool downloading, double progress) {
    if (m_downloadProgress != progress) {
        m_downloadProgress = progress;
        emit downloadProgressChanged();
    }
    if (m_isDownloading != downloading) {
        m_isDownloading = downloading;
        emit isDownloadingChanged();
        emit updated();
    }
}

void HomeController::downloadFileByUrl(const QString& url) {
    if (m_isDownloading) {
        return; // the Download button shows the progress of the running one meanwhile
    }
    const QUrl address(url);
    const QString folder =
        m_documentsPath.isEmpty() ? SaveRule::documentsFolder() : m_documentsPath;
    // Raised before the transfer is created, so that a second call is turned away by the check
    // above from this point on.
    setDownloadState(true, -1);
    Download* download =
        DownloadManager().download(address, folder, DownloadManager::nameFromAddress(address));
    connect(download, &Download::progress, this, [this](qint64 received, qint64 total) {
        // With 512 of 2048 bytes received the progress is 0.25; a total of 0 or less gives -1 and
        // also avoids a division by zero.
        setDownloadState(true, total > 0 ? static_cast<double>(received) / total : -1);
    });
    // The session's end leaves no download behind.
    connect(this, &HomeController::sessionEnded, download, &Download::abort);
    download->then(this, [this](const Download::Result& result) {
        setDownloadState(false, 0);
        // The state is already reset here; a cancelled download just ends without a message.
        if (result.cancelled) {
            return;
        }
        if (result.ok) {
            showNotification(ToastModel::Success, kDownloaded);
        } else {
            qCWarning(lcCatalogue).noquote() << "the notes download failed:" << result.errorText;
            showNotification(ToastModel::Error, kDownloadFailed);
        }
    });
}

QString HomeController::userEmail() const {
    // hasProfile() guards the pointers that follow, so the address is empty until a profile is
    // there.
    return hasProfile() ? m_userProfile->data->data.email : QString();
}

bool HomeController::showDescriptionTab() const {
    return !currentLecture().value(kDescription).toString().isEmpty();
}

bool HomeController::showNotesTab() const {
    const QVariantMap lecture = currentLecture();
    if (lecture.isEmpty()) {
        return false;
    }
    const QString notes = lecture.value(kNotes).toString();
    // Notes ending in "/public/notes", or of two characters or fewer, count as no notes: "a.pdf"
    // shows the tab, "x/public/notes" and an empty text do not.
    return !notes.endsWith(QLatin1String("/public/notes")) && notes.size() > 2;
}

// Tab 1 is the notes and tab 0 the description; the numbers are the ones updateVideoInfoSelection
// stores.
bool HomeController::showNotesDownload() const {
    return m_selectedVideoInfoTab == 1 && showNotesTab();
}

bool HomeController::showDescription() const {
    return m_selectedVideoInfoTab == 0 && showDescriptionTab();
}

} // namespace qemi
