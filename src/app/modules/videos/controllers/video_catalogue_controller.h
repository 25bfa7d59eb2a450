#pragma once

#include "app/core/controller.h"
#include "app/modules/videos/controllers/video_category_list_model.h"
#include "app/modules/videos/controllers/video_playback_controller.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <qqmlintegration.h>

namespace qemi {

struct VideoData;

// The lecture catalogue of the session (categories, each category's lectures fetched once), the
// lecture picked from it with its info tabs, and the download of its notes. The session's end
// empties the catalogue, forgets the lecture and cancels a running download.
class VideoCatalogueController : public qemi::Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("found through the registry")
    Q_PROPERTY(qemi::VideoPlaybackController* playback READ playback CONSTANT)
    // The course categories, one row per category; a row's index is the category's index.
    Q_PROPERTY(qemi::VideoCategoryListModel* videoCategories READ videoCategories CONSTANT)
    Q_PROPERTY(bool isVideosLoading READ isVideosLoading NOTIFY isVideosLoadingChanged)
    Q_PROPERTY(
        int loadingCategoryIndex READ loadingCategoryIndex NOTIFY loadingCategoryIndexChanged)
    // The lecture in the course player ({videoId, title, batchId, categoryId, description,
    // videoPath, notes}); empty when none.
    Q_PROPERTY(QVariantMap currentVideo READ currentVideo NOTIFY currentVideoChanged)
    Q_PROPERTY(
        int selectedVideoInfoTab READ selectedVideoInfoTab NOTIFY selectedVideoInfoTabChanged)
    Q_PROPERTY(QStringList videoInfoTabs READ videoInfoTabs CONSTANT)
    Q_PROPERTY(
        QVariantList videoInfoTabFlags READ videoInfoTabFlags NOTIFY selectedVideoInfoTabChanged)
    Q_PROPERTY(bool isDownloading READ isDownloading NOTIFY isDownloadingChanged)
    // The running download's share received, 0 to 1; -1 while its size is unknown.
    Q_PROPERTY(double downloadProgress READ downloadProgress NOTIFY downloadProgressChanged)
    // The info tabs of the current lecture and the notes download block.
    Q_PROPERTY(bool showDescriptionTab READ showDescriptionTab NOTIFY lectureInfoChanged)
    Q_PROPERTY(bool showNotesTab READ showNotesTab NOTIFY lectureInfoChanged)
    Q_PROPERTY(bool showNotesDownload READ showNotesDownload NOTIFY lectureInfoChanged)
    Q_PROPERTY(bool showDescription READ showDescription NOTIFY lectureInfoChanged)

public:
    // playback: the players that picked lectures play in.
    explicit VideoCatalogueController(VideoPlaybackController* playback, QObject* parent = nullptr);

    // The categories: appended in the portal's order once the whole answer has parsed.
    // Starts from an empty catalogue.
    void getUserVideoCategories();
    // The lectures of one category, fetched once: nothing is sent when that index has already
    // loaded or is on its way; a failed fetch is tried again at the next call.
    Q_INVOKABLE void getCategoryWiseVideos(int categoryId, int batchId, int index);
    // Opens the lecture in the course player and starts it; the lecture already loaded only
    // toggles play/pause.
    Q_INVOKABLE void setCurrentVideo(const QVariantMap& video);
    // Opens the lecture in the course player and plays it: the lecture already loaded goes on
    // if paused, and keeps playing if not.
    void playLecture(const VideoData& lecture);
    Q_INVOKABLE void updateVideoInfoSelection(int index);
    // Whether the video screen shows its info-tab bar.
    Q_INVOKABLE bool showVideoBottomBar() const;
    // Saves the file at url into the Documents folder by the save rule, with progress; the
    // toasts tell when it is complete or has failed. Ignored while a download runs.
    Q_INVOKABLE void downloadFileByUrl(const QString& url);

    VideoPlaybackController* playback() const { return m_playback; }
    VideoCategoryListModel* videoCategories() { return &m_videoCategories; }
    bool isVideosLoading() const { return m_isVideosLoading; }
    int loadingCategoryIndex() const { return m_loadingCategoryIndex; }
    const QList<int>& loadedCategoryIndices() const { return m_loadedCategoryIndices; }
    const QVariantMap& currentVideo() const { return m_currentVideo; }
    int selectedVideoInfoTab() const { return m_selectedVideoInfoTab; }
    const QStringList& videoInfoTabs() const { return m_videoInfoTabs; }
    QVariantList videoInfoTabFlags() const;
    bool isDownloading() const { return m_isDownloading; }
    double downloadProgress() const { return m_downloadProgress; }
    bool showDescriptionTab() const;
    bool showNotesTab() const;
    bool showNotesDownload() const;
    bool showDescription() const;
    // The folder downloads are saved into: the save rule's Documents folder.
    static QString documentsPath();

signals:
    // The catalogue's rows changed (emptied, filled, or a category's lectures arrived).
    void videoCategoriesChanged();
    void isVideosLoadingChanged();
    void loadingCategoryIndexChanged();
    void currentVideoChanged();
    void selectedVideoInfoTabChanged();
    void isDownloadingChanged();
    void downloadProgressChanged();
    // The current lecture or the selected info tab changed.
    void lectureInfoChanged();
    // The session ended: a running download is cancelled.
    void downloadsCancelled();

private:
    void setVideosLoading(bool loading);
    void setDownloadState(bool downloading, double progress);
    void clearCatalogue();
    void endSession();

    VideoPlaybackController* m_playback;
    VideoCategoryListModel m_videoCategories;
    bool m_isVideosLoading = false;
    int m_loadingCategoryIndex = 0;
    QList<int> m_loadedCategoryIndices;
    // Categories whose lecture request is on its way.
    QList<int> m_pendingCategoryIndices;
    // Bumped by each catalogue load: answers of an earlier load are dropped.
    quint64 m_catalogueLoad = 0;
    QVariantMap m_currentVideo;
    QList<bool> m_videoInfoTabFlags{true, false, false};
    QStringList m_videoInfoTabs{QStringLiteral("Description"), QStringLiteral("Notes")};
    int m_selectedVideoInfoTab = 0;
    bool m_isDownloading = false;
    double m_downloadProgress = 0;
};

} // namespace qemi
