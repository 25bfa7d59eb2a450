#pragma once

#include "app/common/rest/api_result.h"
#include "app/common/rest/poll_request.h"
#include "app/common/rest/request_body.h"
#include "app/core/controller.h"
#include "app/data/models/user_chat_model.h"
#include "app/modules/contactus/controllers/message_list_model.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <qqmlintegration.h>

namespace qemi {

class AppTimer;
class DioReply;
class Download;

// The student's conversation with the staff ("Contact us"): the thread loaded when the section
// first opens and every 10 seconds after, the composer with its optional file, and the downloads
// of attachments into the Documents folder.
//
// A poll tick never starts a load while the previous one still waits, a second send while one
// travels sends nothing, and the session's end stops the poll and forgets the thread, the
// composer and the chosen file.
class ContactUsController : public qemi::Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("found through the registry")
    Q_PROPERTY(qemi::MessageListModel* messages READ messageList CONSTANT)
    Q_PROPERTY(LoadingState loadingState READ loadingState NOTIFY loadingStateChanged)
    // The composer's text.
    Q_PROPERTY(QString messageText READ messageText WRITE setMessageText NOTIFY messageTextChanged)
    Q_PROPERTY(bool hasSelectedFile READ hasSelectedFile NOTIFY selectedFileChanged)
    // The chosen file's name (empty without one).
    Q_PROPERTY(QString selectedFileName READ selectedFileName NOTIFY selectedFileChanged)
    Q_PROPERTY(QStringList downloadingUrls READ downloadingUrls NOTIFY downloadingUrlsChanged)

public:
    // What the page waits for: the first load of the thread (it shows the indicator), or a
    // message on its way (the send control shows it).
    enum LoadingState { Idle, FirstLoad, Sending };
    Q_ENUM(LoadingState)

    static constexpr int kPollIntervalMs = 10000;

    explicit ContactUsController(QObject* parent = nullptr);
    ~ContactUsController() override;

    // The Documents folder, the first load with the indicator, then the poll.
    void onReady() override;
    // After the session ended: loads the thread and polls again as onReady does (the section
    // opened by the next student). Nothing otherwise.
    void resumeAfterSessionEnd();
    // Starts the 10-second poll (a running one is replaced, never two).
    void startCallingFunction();
    bool isPolling() const { return m_pollTimer != nullptr; }

    // Starts one load of the thread; loaded(ok) tells whether the thread was replaced: an empty
    // conversation list or any failure keeps the thread as it was. Returns false, and loads
    // nothing, while the previous load still waits.
    Q_INVOKABLE bool getUserChatMessages(bool showLoader = false);

    // The platform's file dialog; a cancel keeps an earlier choice.
    Q_INVOKABLE void selectFile();
    // Sends the composer's text with the chosen file; sent(ok) tells the outcome. Ignored while
    // a message is being sent.
    Q_INVOKABLE void sendMessage();
    // Saves an attachment into the Documents folder as baseName.extension by the save rule; a
    // toast tells the outcome. Ignored while the same address downloads.
    Q_INVOKABLE void downloadFile(const QString& address, const QString& baseName,
                                  const QString& extension);
    // The download of a message's attachment (the names taken from its address).
    Q_INVOKABLE void downloadAttachment(const QString& address);
    // The headers of the full-screen image: the session's token and the device identity (the
    // image sends them only to the portal's own origin, see NetworkImage).
    Q_INVOKABLE QVariantMap imageHeaders() const;
    // The row of the message the search asked to show, once the thread is loaded (-1 when there
    // is no request, or the thread holds no such message); the request ends with the answer.
    // The thread's view calls it when built and at each revealWanted().
    Q_INVOKABLE int takeRevealRow();

    // "." and the text after the path's last ".", in lower case (no ".": the whole path).
    static QString getFileExtension(const QString& path);

    MessageListModel* messageList() { return &m_list; }
    const QList<chat::FormattedMessage>& messages() const { return m_messages; }
    LoadingState loadingState() const { return m_loadingState; }
    QString messageText() const { return m_messageText; }
    void setMessageText(const QString& text);
    bool hasSelectedFile() const { return m_selectedFile.has_value(); }
    std::optional<QString> selectedFile() const { return m_selectedFile; }
    QString selectedFileName() const;
    QStringList downloadingUrls() const { return m_downloadingUrls; }
    QString documentsPath() const { return m_documentsPath; }

signals:
    void loadingStateChanged();
    void messageTextChanged();
    void selectedFileChanged();
    void downloadingUrlsChanged();
    void loaded(bool ok);
    void sent(bool ok);
    void downloaded(const QString& address, bool ok);
    // A message to show was asked for, or the thread arrived while one waits.
    void revealWanted();

private:
    // Starts a load; done (when given) runs with its outcome. A load still waiting is
    // abandoned first: its answer may be older than the new one.
    void startLoad(bool showLoader, std::function<void(bool)> done = {});
    void onLoaded(const ApiResult& result);
    void setLoadingState(LoadingState state);
    void setSelectedFile(const std::optional<QString>& path);
    void setDownloading(const QString& address, bool downloading);
    void refreshRows();
    void endSession();
    void abortRequests();

    QList<chat::FormattedMessage> m_messages;
    MessageListModel m_list;
    LoadingState m_loadingState = Idle;
    QString m_messageText;
    std::optional<QString> m_selectedFile;
    QStringList m_downloadingUrls;
    QString m_documentsPath;
    std::unique_ptr<AppTimer> m_pollTimer;
    PollRequest m_loadRequest{kPollIntervalMs};
    // Called when the waiting load ends (the send's reload).
    std::function<void(bool)> m_afterLoad;
    QPointer<DioReply> m_sendReply;
    bool m_sending = false;
    bool m_sessionEnded = false;
    QList<QPointer<Download>> m_downloads;
    // Answers that were on their way when the session ended are dropped.
    quint64 m_generation = 0;
};

} // namespace qemi
