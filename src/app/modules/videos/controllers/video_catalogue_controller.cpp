/*
 * Fills the catalogue in two steps: the categories first, then one category's lectures on demand,
 * written into the row whose index the caller named. Both requests capture the session generation
 * and the load counter, and an answer is dropped when either has moved on. A picked lecture goes
 * to the playback controller as a map, the same form the rows hold, and its description and notes
 * decide which info tabs show. One notes download runs at a time and reports through the shared
 * progress state. The session's end clears the catalogue and the lecture, and signals the download
 * to abort.
 */
#include "app/modules/videos/controllers/video_catalogue_controller.h"

#include "app/common/download/download_manager.h"
#include "app/common/download/save_rule.h"
#include "app/common/rest/api/video_api.h"
#include "app/common/session/session.h"
#include "app/data/models/video_catalogue.h"
#include "app/data/read_record.h"
#include "app/modules/videos/controllers/video_playback_controller.h"
#include "app/modules/videos/player/videos_logging.h"
#include "app/modules/widgets/toast_model.h"

#include <QLoggingCategory>
#include <QUrl>

namespace qemi {

namespace {

const QString kVideoId = QStringLiteral("videoId");
const QString kNotes = QStringLiteral("notes");
const QString kDescription = QStringLiteral("description");

const QString kDownloaded =
    QStringLiteral("Your file has been downloaded, Please find them in your Documents.");
const QString kDownloadFailed =
    QStringLiteral("We can not download this file at the moment, please try again later.");

// The keys are a contract: setCurrentVideo compares videoId, and the playback controller reads
// videoPath and the three ids by the same names. A key renamed on one side only gives an empty
// address or an id of 0, without any error.
QVariantMap videoMap(const VideoData& v) {
    return {{kVideoId, v.id},
            {QStringLiteral("title"), v.title},
            {QStringLiteral("batchId"), v.batchId},
            {QStringLiteral("categoryId"), v.categoryId},
            {kDescription, v.courseDescription},
            {QStringLiteral("videoPath"), v.videoPath},
            {kNotes, v.notes}};
}

} // namespace

VideoCatalogueController::VideoCatalogueController(VideoPlaybackController* playback,
                                                   QObject* parent)
    : Controller(parent), m_playback(playback), m_videoCategories(this) {
    // The lecture's info tabs follow the current lecture and the selected tab.
    connect(this, &VideoCatalogueController::selectedVideoInfoTabChanged, this,
            &VideoCatalogueController::lectureInfoChanged);
    connect(this, &VideoCatalogueController::currentVideoChanged, this,
            &VideoCatalogueController::lectureInfoChanged);
    connect(&Session::instance(), &Session::ended, this, &VideoCatalogueController::endSession);
}

// Signals updated() even when the flag keeps its value, because both fetches call this as their
// last step and their listeners must hear that the data changed.
void VideoCatalogueController::setVideosLoading(bool loading) {
    if (m_isVideosLoading != loading) {
        m_isVideosLoading = loading;
        emit isVideosLoadingChanged();
    }
    emit updated();
}

void VideoCatalogueController::clearCatalogue() {
    if (m_videoCategories.rowCount() > 0) {
        m_videoCategories.setCategories({});
        emit videoCategoriesChanged();
    }
    // The pending list is emptied together with the counter's step. A dropped answer returns
    // before it removes its own index, so an index left here would count as on its way for good
    // and its category could not be fetched again.
    m_loadedCategoryIndices.clear();
    m_pendingCategoryIndices.clear();
    ++m_catalogueLoad;
    // The answers dropped by the new counter never reach setVideosLoading(false), so the flag has
    // to be lowered here.
    if (m_isVideosLoading) {
        m_isVideosLoading = false;
        emit isVideosLoadingChanged();
    }
    if (m_loadingCategoryIndex != 0) {
        m_loadingCategoryIndex = 0;
        emit loadingCategoryIndexChanged();
    }
}

void VideoCatalogueController::getUserVideoCategories() {
    // A new load starts from an empty catalogue: a second sign-in would otherwise append the
    // categories again with indices that no longer match their positions.
    clearCatalogue();
    setVideosLoading(true);
    // Both numbers are read after clearCatalogue has raised the counter. With the counter going
    // from 3 to 4, this request carries 4, and an answer still carrying 3 is ignored.
    const quint64 generation = Session::instance().generation();
    const quint64 load = m_catalogueLoad;
    api::getCategories()->then(this, [this, generation, load](const ApiResult& result) {
        if (!Session::instance().isCurrent(generation) || load != m_catalogueLoad) {
            return; // the session ended, or a newer load started, while it was on its way
        }
        // The whole answer parses before the first category is added.
        const Read<UserCourseCategories> categories = readRecord<UserCourseCategories>(result);
        if (!categories) {
            qCWarning(lcCatalogue) << "the categories did not load:" << categories.error();
        } else {
            QList<VideoCategory> rows = m_videoCategories.rows();
            for (const CourseCategory& c : categories->data) {
                rows.append({c.title, c.id, c.batchId, {}});
            }
            // An empty answer leaves the model alone and sends no row signal; the loading state
            // below still ends, as it does after a failed read.
            if (!categories->data.isEmpty()) {
                m_videoCategories.setCategories(rows);
                emit videoCategoriesChanged();
            }
        }
        setVideosLoading(false);
    });
}

void VideoCatalogueController::getCategoryWiseVideos(int categoryId, int batchId, int index) {
    if (m_loadedCategoryIndices.contains(index) || m_pendingCategoryIndices.contains(index)) {
        return; // loaded once for good, or on its way
    }
    // The index is pending from here until its answer is handled. It joins the loaded list only
    // after a successful read, so a failure leaves it in neither list and the next call sends the
    // request again.
    m_pendingCategoryIndices.append(index);
    if (m_loadingCategoryIndex != index) {
        m_loadingCategoryIndex = index;
        emit loadingCategoryIndexChanged();
    }
    setVideosLoading(true);
    const quint64 generation = Session::instance().generation();
    const quint64 load = m_catalogueLoad;
    api::getCategoryWiseVideos(categoryId, batchId)
        ->then(this, [this, generation, load, index](const ApiResult& result) {
            if (!Session::instance().isCurrent(generation) || load != m_catalogueLoad) {
                return; // for a catalogue that is gone
            }
            m_pendingCategoryIndices.removeAll(index);
            const Read<VideosResponseModel> answer = readRecord<VideosResponseModel>(result);
            if (!answer) {
                qCWarning(lcCatalogue)
                    << "the lectures of category" << index << "did not load:" << answer.error();
            } else {
                QVariantList videos;
                for (const VideoData& v : answer->data) {
                    videos.append(videoMap(v));
                }
                // The rows are copied, one is changed and the whole list is handed back, so the
                // model can compare old with new. The index came from the caller and is checked
                // before it is used.
                QList<VideoCategory> rows = m_videoCategories.rows();
                if (index >= 0 && index < rows.size()) {
                    rows[index].videos = videos;
                    m_videoCategories.setCategories(rows);
                }
                emit videoCategoriesChanged();
                m_loadedCategoryIndices.append(index);
            }
            setVideosLoading(false);
        });
}

// Lectures are compared by videoId alone, so a map with the same id but other contents toggles
// playback and is not stored.
void VideoCatalogueController::setCurrentVideo(const QVariantMap& video) {
    if (!m_currentVideo.isEmpty() &&
        m_currentVideo.value(kVideoId).toLongLong() == video.value(kVideoId).toLongLong()) {
        m_playback->togglePlayPause();
        return;
    }
    m_currentVideo = video;
    // The playback controller gets the lecture before the signal goes out, so listeners of
    // currentVideoChanged find both controllers on the same lecture.
    m_playback->openLecture(video);
    emit currentVideoChanged();
    emit updated();
}

// The loaded lecture is played here rather than passed to setCurrentVideo, whose toggle would
// pause it if it were already playing.
void VideoCatalogueController::playLecture(const VideoData& lecture) {
    if (!m_currentVideo.isEmpty() && m_currentVideo.value(kVideoId).toLongLong() == lecture.id) {
        m_playback->playCourse();
        return;
    }
    setCurrentVideo(videoMap(lecture));
}

// Keeps the index and the flags in step: index 1 gives {false, true, false}. An index outside the
// list clears every flag.
void VideoCatalogueController::updateVideoInfoSelection(int index) {
    m_selectedVideoInfoTab = index;
    for (qsizetype k = 0; k < m_videoInfoTabFlags.size(); ++k) {
        m_videoInfoTabFlags[k] = k == index;
    }
    emit selectedVideoInfoTabChanged();
    emit updated();
}

QVariantList VideoCatalogueController::videoInfoTabFlags() const {
    QVariantList flags;
    for (bool f : m_videoInfoTabFlags) {
        flags.append(f);
    }
    return flags;
}

bool VideoCatalogueController::showVideoBottomBar() const {
    if (m_currentVideo.isEmpty()) {
        return false;
    }
    // The bar is hidden only when the description is empty and the notes address stops at
    // /public/notes, with no file name after it. A description, or any other notes value, shows
    // it.
    return !(m_currentVideo.value(kDescription).toString().isEmpty() &&
             m_currentVideo.value(kNotes).toString().endsWith(QLatin1String("/public/notes")));
}

void VideoCatalogueController::setDownloadState(bool downloading, double progress) {
    // The progress is stored before the running flag, so a listener of isDownloadingChanged
    // already reads the matching value: -1 at the start, 0 at the end. updated() is left to the
    // start and the end and does not fire for each progress step.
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

void VideoCatalogueController::downloadFileByUrl(const QString& url) {
    if (m_isDownloading) {
        return; // the Download button shows the progress of the running one meanwhile
    }
    const QUrl address(url);
    // Set before the request is made, so a second call is turned away from this point on.
    setDownloadState(true, -1);
    Download* download = DownloadManager().download(address, documentsPath(),
                                                    DownloadManager::nameFromAddress(address));
    connect(download, &Download::progress, this, [this](qint64 received, qint64 total) {
        // 50 of 200 bytes gives 0.25. A total of 0 or less means the size is unknown and gives -1,
        // which also avoids dividing by zero.
        setDownloadState(true, total > 0 ? static_cast<double>(received) / total : -1);
    });
    // The session's end leaves no download behind.
    connect(this, &VideoCatalogueController::downloadsCancelled, download, &Download::abort);
    download->then(this, [this](const Download::Result& result) {
        // Comes before the result is examined, so a cancelled or failed download also frees the
        // button for the next one. A cancelled download ends without a toast.
        setDownloadState(false, 0);
        if (result.cancelled) {
            return;
        }
        if (result.ok) {
            showSavedFile(kDownloaded, result.path);
        } else {
            qCWarning(lcCatalogue).noquote() << "the notes download failed:" << result.errorText;
            showNotification(ToastModel::Error, kDownloadFailed);
        }
    });
}

QString VideoCatalogueController::documentsPath() {
    return SaveRule::documentsFolder();
}

bool VideoCatalogueController::showDescriptionTab() const {
    return !m_currentVideo.value(kDescription).toString().isEmpty();
}

bool VideoCatalogueController::showNotesTab() const {
    if (m_currentVideo.isEmpty()) {
        return false;
    }
    const QString notes = m_currentVideo.value(kNotes).toString();
    // Notes of two characters or fewer count as none, as does an address that stops at
    // /public/notes.
    return !notes.endsWith(QLatin1String("/public/notes")) && notes.size() > 2;
}

bool VideoCatalogueController::showNotesDownload() const {
    // Tab 1 is Notes and tab 0 is Description, by their positions in m_videoInfoTabs; reordering
    // that list means changing these two checks.
    return m_selectedVideoInfoTab == 1 && showNotesTab();
}

bool VideoCatalogueController::showDescription() const {
    return m_selectedVideoInfoTab == 0 && showDescriptionTab();
}

void VideoCatalogueController::endSession() {
    emit downloadsCancelled();
    clearCatalogue();
    // With the lecture forgotten, picking the same one in the next session opens it again instead
    // of toggling an unloaded player. The signal also refreshes the info tabs through
    // lectureInfoChanged.
    if (!m_currentVideo.isEmpty()) {
        m_currentVideo.clear();
        emit currentVideoChanged();
    }
    emit updated();
}

} // namespace qemi
