/*
 * Keeps the student's thread with the staff current and carries messages and attachment downloads
 * between the page and the portal. A load, whether from a poll tick or after a send, runs through
 * startLoad() and ends in onLoaded(), which replaces the thread, refreshes the rows and lets a
 * waiting send finish. Late answers are dropped in two ways: m_loadRequest knows which load is
 * awaited, while sends and downloads remember m_generation at their start and compare it on
 * return. The session's end goes through endSession(), and resumeAfterSessionEnd() starts the work
 * again through onReady().
 */
#include "app/modules/contactus/controllers/contact_us_controller.h"

#include "app/common/download/download_manager.h"
#include "app/common/download/save_rule.h"
#include "app/common/events/reveal_requests.h"
#include "app/common/news/news_feed.h"
#include "app/common/rest/api/contact_api.h"
#include "app/common/rest/dio_reply.h"
#include "app/common/session/session.h"
#include "app/core/timing.h"
#include "app/data/json_reader.h"
#include "app/data/read_record.h"
#include "app/modules/contactus/controllers/contactus_logging.h"
#include "app/modules/widgets/toast_model.h"
#include "app/platform/file_picker.h"

#include <QFileInfo>
#include <QUrl>

namespace qemi {

namespace {

const QString kDownloaded =
    QStringLiteral("Your file has been downloaded, Please find them in your Documents.");
const QString kDownloadFailed =
    QStringLiteral("We can not download this file at the moment, please try again later.");

} // namespace

ContactUsController::ContactUsController(QObject* parent) : Controller(parent), m_list(this) {
    // Logout and the return to sign-in end the session: the poll stops and the student's thread,
    // composer and file are forgotten.
    connect(&Session::instance(), &Session::ended, this, &ContactUsController::endSession);
    RevealRequests::instance().onAsked(this, RevealRequests::Target::Message,
                                       [this] { emit revealWanted(); });
}

// Turns the requested key into a row of the list. m_messages runs oldest first and the rows newest
// first, so with 5 messages the one at index 3 is row 5 - 1 - 3 = 1.
int ContactUsController::takeRevealRow() {
    if (m_messages.isEmpty()) {
        return -1; // no thread yet: the request waits for it
    }
    return RevealRequests::instance().take(
        RevealRequests::Target::Message, [this](const QString& key) {
            for (qsizetype i = 0; i < m_messages.size(); ++i) {
                if (m_messages.at(i).key() == key) {
                    // The rows run from the newest message to the oldest.
                    return static_cast<int>(m_messages.size() - 1 - i);
                }
            }
            return -1;
        });
}

ContactUsController::~ContactUsController() {
    // A controller released with its route leaves no request behind.
    abortRequests();
}

// A missing Documents folder does not keep the thread from loading: downloadFile() asks for the
// folder again while the path is empty.
void ContactUsController::onReady() {
    try {
        m_documentsPath = SaveRule::documentsFolder();
    } catch (const std::exception& e) {
        qCWarning(lcContactUs) << "the Documents folder is not available:" << e.what();
    }
    getUserChatMessages(true);
    startCallingFunction();
}

void ContactUsController::resumeAfterSessionEnd() {
    if (m_sessionEnded) {
        // Cleared before the restart, so opening the page again in the same session neither loads
        // with the indicator nor replaces the running poll.
        m_sessionEnded = false;
        onReady();
    }
}

void ContactUsController::startCallingFunction() {
    discardTimer(m_pollTimer);
    m_pollTimer = Timing::current().createTimer();
    connect(m_pollTimer.get(), &AppTimer::timeout, this, [this]() { getUserChatMessages(false); });
    m_pollTimer->start(kPollIntervalMs, true);
    // Tells the feed that this section is polling; abortRequests() takes it back when the timer
    // goes.
    NewsFeed::instance().setPolling(NewsFeed::Section::Messages, true);
}

// The polite way to load: it gives way to a load that still waits, whereas startLoad() replaces
// it. The poll uses this one, the reload after a send the other.
bool ContactUsController::getUserChatMessages(bool showLoader) {
    if (!m_loadRequest.mayAsk()) {
        // An older answer must not arrive after a newer one, and ticks must not pile up on a
        // slow network: this one is skipped.
        qCDebug(lcContactUs) << "the thread is still on its way; this load is skipped";
        return false;
    }
    startLoad(showLoader);
    return true;
}

void ContactUsController::startLoad(bool showLoader, std::function<void(bool)> done) {
    m_loadRequest.abandon(); // a load on its way: its answer is dropped
    if (showLoader) {
        setLoadingState(FirstLoad);
    }
    // Assigned even when done is empty, so a callback stays tied to the load it was given with.
    m_afterLoad = std::move(done);
    DioReply* reply = api::getMessages();
    m_loadRequest.started(reply);
    reply->then(this, [this, reply](const ApiResult& result) {
        if (!m_loadRequest.finish(reply)) {
            return; // abandoned, or the session ended
        }
        onLoaded(result);
    });
}

void ContactUsController::onLoaded(const ApiResult& result) {
    const Read<chat::MessageResponse> response = readRecord<chat::MessageResponse>(result);
    const bool ok = response && !response->data.isEmpty();
    if (ok) {
        // The thread and its rows are replaced before the signals go out: a view that answers
        // revealWanted() with takeRevealRow() searches m_messages and uses the result as a row of
        // the list.
        m_messages = response->data.first().formattedMessages;
        NewsFeed::instance().publishMessages(m_messages);
        refreshRows();
        emit updated();
        emit revealWanted();
    } else {
        // Silent: the thread stays as it was and the next tick tries again.
        qCDebug(lcContactUs) << "the thread was not loaded:"
                             << (response ? QStringLiteral("the portal sent no conversation")
                                          : response.error());
    }
    if (m_loadingState == FirstLoad) {
        setLoadingState(Idle); // a message being sent keeps its indicator
    }
    emit loaded(ok);
    if (m_afterLoad) {
        // Taken out and cleared before the call, so that done may start another load: the callback
        // stored by that load would otherwise be wiped afterwards.
        std::function<void(bool)> done = std::move(m_afterLoad);
        m_afterLoad = {};
        done(ok);
    }
}

void ContactUsController::selectFile() {
    FilePicker::instance().pick(FilePicker::Purpose::MessageAttachment,
                                QStringLiteral("Choose a file to send"), this,
                                [this](const std::optional<QString>& path) {
                                    if (path) {
                                        setSelectedFile(path); // a cancel keeps the choice
                                    }
                                });
}

void ContactUsController::sendMessage() {
    if (m_sending) {
        qCInfo(lcContactUs) << "a message is still being sent; nothing more is sent";
        return;
    }
    // Copies of what is sent, compared with the composer once the message has arrived. If "Hello"
    // is sent and the student has typed "Hello again" by then, the texts differ and the new one is
    // kept.
    const QString text = m_messageText;
    const std::optional<QString> file = m_selectedFile;
    const QString type = file ? getFileExtension(*file) : QString();
    m_sending = true;
    setLoadingState(Sending);
    const quint64 generation = m_generation;
    DioReply* reply =
        api::sendMessage(file, {{QStringLiteral("message"), text}, {QStringLiteral("type"), type}});
    m_sendReply = reply;
    reply->then(this, [this, generation, text, file](const ApiResult& result) {
        // Nothing needs resetting here: abortRequests() cleared m_sending and m_sendReply when it
        // raised the generation, and a newer send may own them by now.
        if (generation != m_generation) {
            return;
        }
        m_sendReply = nullptr;
        if (!result.ok()) {
            // The composer and the file stay for another try.
            qCDebug(lcContactUs) << "the message was not sent:" << result.uploadStatus()
                                 << result.errorText;
            m_sending = false;
            setLoadingState(Idle);
            emit sent(false);
            return;
        }
        // A silent reload shows the new message at once.
        startLoad(false, [this, text, file](bool) {
            // The reload's outcome is ignored, since the portal has already taken the message:
            // sent(true) follows even when the thread could not be loaded. Until this point
            // m_sending stays set, so a second send waits for the reload too.
            m_sending = false;
            setLoadingState(Idle);
            // What the student typed or chose while it travelled stays.
            if (m_messageText == text) {
                setMessageText(QString());
            }
            if (m_selectedFile == file) {
                setSelectedFile(std::nullopt);
            }
            emit sent(true);
        });
    });
}

void ContactUsController::downloadAttachment(const QString& address) {
    const SaveName name = DownloadManager::nameFromAddress(QUrl(address));
    // A missing extension travels as an empty string, which downloadFile() turns back into
    // nullopt.
    downloadFile(address, name.base, name.extension.value_or(QString()));
}

void ContactUsController::downloadFile(const QString& address, const QString& baseName,
                                       const QString& extension) {
    // The guard is per address: different attachments may download side by side.
    if (m_downloadingUrls.contains(address)) {
        return; // its indicator shows meanwhile
    }
    QString folder = m_documentsPath;
    // A second try for the folder that onReady() could not get. A failure ends here, before the
    // indicator is turned on, so there is nothing to turn off.
    if (folder.isEmpty()) {
        try {
            folder = m_documentsPath = SaveRule::documentsFolder();
        } catch (const std::exception& e) {
            qCWarning(lcContactUs) << "the Documents folder is not available:" << e.what();
            showNotification(ToastModel::Error, kDownloadFailed);
            emit downloaded(address, false);
            return;
        }
    }
    setDownloading(address, true);
    const SaveName name{baseName,
                        extension.isEmpty() ? std::nullopt : std::optional<QString>(extension)};
    Download* download = DownloadManager().download(QUrl(address), folder, name);
    m_downloads.append(download);
    const quint64 generation = m_generation;
    download->then(this, [this, generation, address](const Download::Result& result) {
        if (generation != m_generation) {
            return;
        }
        // A Download that has been deleted reads as null through its QPointer. Dropping those
        // entries keeps the list from growing with each download.
        m_downloads.removeAll(nullptr);
        setDownloading(address, false);
        // A cancelled download only loses its indicator: no toast is shown and downloaded() is not
        // emitted.
        if (result.cancelled) {
            return;
        }
        if (result.ok) {
            qCInfo(lcContactUs).noquote() << "File downloaded successfully: " + result.path;
            showSavedFile(kDownloaded, result.path);
        } else {
            qCWarning(lcContactUs).noquote() << "the attachment was not saved:" << result.errorText;
            showNotification(ToastModel::Error, kDownloadFailed);
        }
        emit downloaded(address, result.ok);
    });
}

QVariantMap ContactUsController::imageHeaders() const {
    const Session& session = Session::instance();
    // Without a token there are no headers at all, rather than a "Bearer " with nothing after it.
    if (session.token().isEmpty()) {
        return {};
    }
    return {{QStringLiteral("authorization"), QStringLiteral("Bearer ") + session.token()},
            {QStringLiteral("Hardware-Id"), session.hardwareId()}};
}

// "Scan.PDF" gives ".pdf". The result goes to the portal as the message's type.
QString ContactUsController::getFileExtension(const QString& path) {
    return QLatin1Char('.') + path.section(QLatin1Char('.'), -1).toLower();
}

void ContactUsController::setMessageText(const QString& text) {
    // Writing the same text emits nothing, which ends the round when a text field and this
    // property update each other.
    if (m_messageText != text) {
        m_messageText = text;
        emit messageTextChanged();
    }
}

QString ContactUsController::selectedFileName() const {
    return m_selectedFile ? QFileInfo(*m_selectedFile).fileName() : QString();
}

void ContactUsController::setSelectedFile(const std::optional<QString>& path) {
    if (m_selectedFile != path) {
        m_selectedFile = path;
        emit selectedFileChanged();
    }
}

void ContactUsController::setDownloading(const QString& address, bool downloading) {
    // Equal values mean that the address is already in the wanted state. This keeps one entry per
    // address and spares the rows a needless refresh.
    if (downloading == m_downloadingUrls.contains(address)) {
        return;
    }
    if (downloading) {
        m_downloadingUrls.append(address);
    } else {
        m_downloadingUrls.removeAll(address);
    }
    refreshRows();
    emit downloadingUrlsChanged();
}

void ContactUsController::refreshRows() {
    m_list.setMessages(m_messages,
                       QSet<QString>(m_downloadingUrls.cbegin(), m_downloadingUrls.cend()));
}

void ContactUsController::setLoadingState(LoadingState state) {
    if (m_loadingState != state) {
        m_loadingState = state;
        emit loadingStateChanged();
    }
}

// The requests are aborted first, so that no answer on its way can fill the fields cleared below.
// Both lists are emptied before the single refreshRows(), which then leaves no rows. The Documents
// path is kept, as it does not belong to the session.
void ContactUsController::endSession() {
    abortRequests();
    m_sessionEnded = true;
    m_messages.clear();
    m_downloadingUrls.clear();
    refreshRows();
    setMessageText(QString());
    setSelectedFile(std::nullopt);
    setLoadingState(Idle);
    emit downloadingUrlsChanged();
    emit updated();
}

void ContactUsController::abortRequests() {
    // Raised before anything is aborted: a send started under generation 4 finds 5 when its
    // callback runs, even if abort() calls it at once, and returns without touching the state.
    ++m_generation;
    discardTimer(m_pollTimer);
    NewsFeed::instance().setPolling(NewsFeed::Section::Messages, false);
    m_sending = false;
    m_afterLoad = {};
    m_loadRequest.abandon();
    const QPointer<DioReply> send = std::exchange(m_sendReply, nullptr);
    if (send) {
        send->abort();
    }
    // The list is moved out before the loop, so a callback that runs during abort() cannot change
    // what is being iterated. The send reply above is emptied before its abort in the same way.
    const QList<QPointer<Download>> downloads = std::exchange(m_downloads, {});
    for (const QPointer<Download>& download : downloads) {
        if (download) {
            download->abort();
        }
    }
}

} // namespace qemi
