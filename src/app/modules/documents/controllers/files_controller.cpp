/*
 * Fetches the signed-in user's file list into a list model and saves chosen files into the
 * Documents folder. A download runs from downloadFiles through the network reply to save, which
 * either writes the bytes or queues them until setDocumentsPath supplies a folder; finishDownload
 * then reports the outcome and schedules a new fetch. The replies and the delayed refresh remember
 * the value of m_generation at their start and do nothing once endSession or the destructor has
 * raised it. A reveal request from elsewhere in the program goes through the same download path as
 * soon as a list is present.
 */
#include "app/modules/documents/controllers/files_controller.h"

#include "app/common/download/save_rule.h"
#include "app/common/events/reveal_requests.h"
#include "app/common/rest/api/documents_api.h"
#include "app/common/rest/dio_reply.h"
#include "app/common/session/session.h"
#include "app/common/util/utils.h"
#include "app/core/route_names.h"
#include "app/core/route_shown.h"
#include "app/core/timing.h"
#include "app/data/read_record.h"
#include "app/modules/documents/controllers/documents_logging.h"
#include "app/modules/widgets/toast_model.h"

#include <exception>

namespace qemi {

const QString FilesController::kDownloaded =
    QStringLiteral("Your file has been downloaded, Please find them in your Documents.");
const QString FilesController::kNotDownloaded =
    QStringLiteral("We can not download this file at the moment, please try again later.");

FilesController::FilesController(QObject* parent) : Controller(parent), m_fileList(this) {
    connect(&Session::instance(), &Session::ended, this, &FilesController::endSession);
    whenRouteShown(this, Routes::homeNavigator, QString::fromLatin1(Routes::filesSubView),
                   [this] { fetchUserFiles(); });
    RevealRequests::instance().onAsked(this, RevealRequests::Target::UserFile,
                                       [this] { downloadRequested(); });
}

// Runs both when a request is made and after each list answer, so a request made before the list
// exists is picked up by the later call. The request's key is a file id written as decimal text:
// key "42" picks the row whose id is 42, and -1 stands for no such row, in which case no download
// starts.
void FilesController::downloadRequested() {
    if (!m_userFiles || m_listReply) {
        return; // the list on its way answers it
    }
    const QList<FileData>& files = m_userFiles->data;
    const int row =
        RevealRequests::instance().take(RevealRequests::Target::UserFile, [&](const QString& key) {
            for (qsizetype i = 0; i < files.size(); ++i) {
                if (QString::number(files.at(i).id) == key) {
                    return static_cast<int>(i);
                }
            }
            return -1;
        });
    if (row >= 0) {
        const FileData& file = files.at(row);
        downloadFiles(file.id, file.downloadToken, file.fileName, file.type);
    }
}

FilesController::~FilesController() {
    // Raised before the aborts, so that an answer delivered by an abort fails the generation check
    // and does not touch a controller that is being destroyed.
    ++m_generation;
    if (m_listReply) {
        m_listReply->abort();
    }
    for (const QPointer<DioReply>& reply : std::as_const(m_downloads)) {
        if (reply) {
            reply->abort();
        }
    }
}

void FilesController::onInit() {
    // An empty folder is not stored. m_documentsPath then stays empty, which is the state save()
    // tests to decide whether a download must wait.
    const QString folder = SaveRule::documentsFolder();
    if (folder.isEmpty()) {
        qCWarning(lcDocuments) << "the Documents folder is not known; downloads wait for it";
        return;
    }
    setDocumentsPath(folder);
}

void FilesController::onReady() {
    fetchUserFiles();
}

void FilesController::setDocumentsPath(const QString& path) {
    if (path == m_documentsPath) {
        return;
    }
    m_documentsPath = path;
    emit updated();
    // The queue is emptied before the loop because save() appends to m_waitingForFolder again when
    // the new path is empty; the loop therefore works on a list that nothing else changes.
    const QList<PendingSave> waiting = std::exchange(m_waitingForFolder, {});
    for (const PendingSave& pending : waiting) {
        save(pending);
    }
}

void FilesController::fetchUserFiles() {
    // This one pointer is what keeps fetches from overlapping. The route, the refresh timer,
    // onReady and QML can all ask at nearly the same time, and the later ones join the fetch under
    // way.
    if (m_listReply) {
        return; // the answer on its way is as fresh
    }
    m_isLoading = true;
    emit updated();
    const quint64 generation = m_generation;
    m_listReply = api::getUserFiles();
    m_listReply->then(this, [this, generation](const ApiResult& result) {
        if (generation != m_generation) {
            return;
        }
        // Cleared before the signals and before downloadRequested() below, which returns early
        // while a list reply is set; a request that waited for this answer would otherwise be
        // passed over.
        m_listReply = nullptr;
        Read<UserFiles> answer = readRecord<UserFiles>(result);
        const bool ok = static_cast<bool>(answer);
        if (ok) {
            m_userFiles = std::move(*answer);
        } else {
            // Silent: the page shows its empty state.
            qCDebug(lcDocuments) << "the files were not loaded:" << answer.error();
            m_userFiles.reset();
        }
        // A failed fetch empties the rows as well, so the model and hasFiles() agree by the time
        // filesChanged is emitted.
        m_fileList.setFiles(m_userFiles ? m_userFiles->data : QList<FileData>());
        m_isLoading = false;
        emit filesChanged();
        emit updated();
        emit fetched(ok);
        downloadRequested();
    });
}

void FilesController::downloadFiles(qint64 id, const QString& downloadToken,
                                    const QString& fileName, const QString& type) {
    downloadFileWindows(id, downloadToken, fileName, type);
}

void FilesController::downloadFileWindows(qint64 id, const QString& downloadToken,
                                          const QString& fileName, const QString& type) {
    m_isDownloading = true;
    m_downloadingFileId = id;
    emit updated();
    const quint64 generation = m_generation;
    DioReply* reply = api::downloadUserFile(downloadToken);
    // Several downloads can run side by side, so each reply is kept here for endSession and the
    // destructor to abort. The entries are guarded pointers, which turn null when a reply is
    // deleted elsewhere.
    m_downloads.append(reply);
    reply->then(this, [this, generation, id, fileName, type,
                       sent = QPointer<DioReply>(reply)](const ApiResult& result) {
        if (generation != m_generation) {
            return;
        }
        // Drops this download's own entry together with those whose reply is already gone, so the
        // list does not grow over a long session.
        m_downloads.removeIf(
            [&sent](const QPointer<DioReply>& r) { return r.isNull() || r == sent; });
        if (!result.ok()) {
            finishDownload(id, {}, result.errorText, QStringLiteral("the download request"));
            return;
        }
        save({id, fileName, type, result.body});
    });
}

void FilesController::save(const PendingSave& pending) {
    // The folder is checked when the bytes arrive, not when the download starts, so a download can
    // begin before the folder is known. A queued save has not reached finishDownload, so it does
    // not clear the indicator itself.
    if (m_documentsPath.isEmpty()) {
        qCDebug(lcDocuments) << "a download waits for the Documents folder";
        m_waitingForFolder.append(pending);
        return;
    }
    try {
        const QString path = SaveRule::saveBytes(
            m_documentsPath, SaveName{pending.fileName, pending.type}, pending.bytes);
        // The path comes from saveBytes and not from the file name asked for, so the toast and the
        // downloaded signal name the place the save rule reported.
        finishDownload(pending.id, path, {}, {});
    } catch (const std::exception& e) {
        finishDownload(pending.id, {}, QString::fromUtf8(e.what()),
                       QStringLiteral("saving into ") + m_documentsPath);
    }
}

void FilesController::finishDownload(qint64 id, const QString& path, const QString& error,
                                     const QString& where) {
    // The indicator is cleared before the outcome signals, so a slot on downloaded or
    // downloadFailed that starts another download does not have its new indicator wiped here.
    m_isDownloading = false;
    m_downloadingFileId = 0;
    emit updated();
    if (error.isEmpty()) {
        showSavedFile(kDownloaded, path);
        emit downloaded(id, path);
    } else {
        qCDebug(lcDocuments).noquote() << "Error downloading file: " + error;
        qCDebug(lcDocuments).noquote() << "Stack trace: " + where;
        showNotification(ToastModel::Error, kNotDownloaded);
        emit downloadFailed(id);
    }
    const quint64 generation = m_generation;
    // The refresh follows a failure as well as a success. The generation check stops a timer set
    // before the session ended from fetching a list for whoever signs in within those 3 seconds.
    Timing::current().singleShot(kRefreshDelayMs, this, [this, generation]() {
        if (generation == m_generation) {
            fetchUserFiles();
        }
    });
}

QString FilesController::dateText(const std::optional<QString>& date) {
    if (!date) {
        return {};
    }
    try {
        return Utils::formatDate(*date);
    } catch (const std::invalid_argument&) {
        // Text that formatDate rejects with invalid_argument is shown unchanged; an exception of
        // another type passes on to the caller.
        return *date;
    }
}

void FilesController::endSession() {
    // As in the destructor, this comes before the aborts, so answers belonging to the old session
    // are dropped rather than filling the state cleared below.
    ++m_generation;
    if (m_listReply) {
        m_listReply->abort();
    }
    m_listReply = nullptr;
    // Taking the list out first leaves m_downloads empty while the replies are aborted, so a
    // change to the member during an abort cannot disturb this loop.
    for (const QPointer<DioReply>& reply : std::exchange(m_downloads, {})) {
        if (reply) {
            reply->abort();
        }
    }
    // Bytes still waiting for a folder belong to the session that ended, so they are discarded.
    // The folder path itself is kept for the next session.
    m_waitingForFolder.clear();
    m_userFiles.reset();
    m_fileList.setFiles({});
    m_isLoading = false;
    m_isDownloading = false;
    m_downloadingFileId = 0;
    emit filesChanged();
    emit updated();
}

} // namespace qemi
