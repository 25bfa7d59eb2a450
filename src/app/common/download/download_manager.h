#pragma once

#include "app/common/download/save_rule.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QTemporaryFile;

namespace qemi {

// One file on its way into a folder. It finishes later on the UI event loop, never inside the
// call that started it, emits finished() once and then deletes itself (deleteLater); keep it
// only in a QPointer. While it runs, progress() reports the bytes received and the total (-1
// while unknown).
class Download : public QObject {
    Q_OBJECT
public:
    struct Result {
        bool ok = false;
        bool cancelled = false;
        QString path;      // where the file was saved (ok only)
        QString errorText; // for the debug log; never holds the token
        int statusCode = 0;
    };

    const Result& result() const { return m_result; }
    bool isFinished() const { return m_finished; }
    // Ends the download now; nothing is left in the folder. finished() comes with cancelled.
    void abort();
    // Calls fn with the result when the download has finished, unless context has been
    // destroyed first. Returns this download.
    Download* then(QObject* context, std::function<void(const Result&)> fn);

signals:
    void progress(qint64 received, qint64 total);
    void finished();

private:
    friend class DownloadManager;
    Download(QUrl url, QString folder, SaveName name, std::chrono::milliseconds timeout,
             QNetworkAccessManager* manager);
    ~Download() override;
    void send(const QUrl& url);
    void onReadyRead();
    void onFinished();
    void fail(const QString& text, int status = 0);
    void complete(Result result);

    QUrl m_url;
    QString m_folder;
    SaveName m_name;
    std::chrono::milliseconds m_timeout;
    QNetworkAccessManager* m_manager;
    std::unique_ptr<QTemporaryFile> m_file;
    QPointer<QNetworkReply> m_reply;
    int m_redirects = 0;
    Result m_result;
    bool m_finished = false;
};

// Downloads files into a folder by the save rule (SaveRule) on the shared network manager, in
// the background and with progress. Addresses follow the API client's rules: https, or plain
// http to a loopback host only; the session token and the device identity go only to the
// portal's own origin; redirects are followed only to addresses as safe as the first.
class DownloadManager {
public:
    static constexpr int kMaxRedirects = 5;

    struct Options {
        // A transfer with no progress for this long fails.
        std::chrono::milliseconds timeout = std::chrono::minutes(2);
        // Another manager than the shared one (tests); not owned.
        QNetworkAccessManager* manager = nullptr;
    };

    DownloadManager() = default;
    explicit DownloadManager(Options options) : m_options(options) {}

    // Starts fetching url into folder under name (the first free "(n)" choice once complete).
    Download* download(const QUrl& url, const QString& folder, const SaveName& name) const;

    // The name a file at this address is saved under: the last "/"-separated segment of its path.
    static SaveName nameFromAddress(const QUrl& url);

private:
    Options m_options;
};

} // namespace qemi
