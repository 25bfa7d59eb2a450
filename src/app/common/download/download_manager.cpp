/*
 * Fetches one address into a temporary file and, on success, lets the save rule give that file its
 * final name. The request is queued on the event loop, goes out in send(), is written to disk as
 * it arrives and is settled in onFinished(), which either calls send() again for a redirect or
 * ends the download. Success, failure and cancelling all end in complete(), where m_finished lets
 * only the first outcome count.
 */
#include "app/common/download/download_manager.h"

#include "app/common/download/download_logging.h"
#include "app/common/rest/header.h"
#include "app/common/rest/network_access.h"
#include "app/common/rest/request_policy.h"
#include "app/common/util/redact.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryFile>
#include <exception>

namespace qemi {

namespace {

bool isCredential(const QByteArray& name) {
    return name.compare("Authorization", Qt::CaseInsensitive) == 0 ||
           name.compare("Hardware-Id", Qt::CaseInsensitive) == 0;
}

// Other 3xx answers, such as 304, are not followed and end as failures.
bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

QString shown(const QUrl& url) {
    return redactSecrets(url.toString());
}

} // namespace

Download::Download(QUrl url, QString folder, SaveName name, std::chrono::milliseconds timeout,
                   QNetworkAccessManager* manager)
    : m_url(std::move(url)), m_folder(std::move(folder)), m_name(std::move(name)),
      m_timeout(timeout), m_manager(manager) {}

// Defined here because the header only forward-declares QTemporaryFile, which the unique_ptr must
// see complete to delete.
Download::~Download() = default;

Download* Download::then(QObject* context, std::function<void(const Result&)> fn) {
    QObject* ctx = context ? context : this;
    if (m_finished) {
        // A copy of the result: the download may be gone when the call is delivered.
        QMetaObject::invokeMethod(
            ctx, [result = m_result, fn = std::move(fn)]() { fn(result); }, Qt::QueuedConnection);
    } else {
        // complete() stores m_result before it emits finished(), so fn reads the final result.
        connect(this, &Download::finished, ctx, [this, fn = std::move(fn)]() { fn(m_result); });
    }
    return this;
}

void Download::abort() {
    if (m_finished) {
        return;
    }
    Result result;
    result.cancelled = true;
    result.errorText = QStringLiteral("cancelled");
    if (m_reply) {
        // Disconnected first: QNetworkReply::abort() emits finished(), and onFinished() would then
        // report an error instead of a cancelled download.
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
    complete(std::move(result));
}

// Runs for the first address and again for each redirect target, so the policy check and the
// choice to send credentials are made afresh at each hop.
void Download::send(const QUrl& url) {
    if (m_finished) {
        return; // aborted before it was sent
    }
    QString why;
    const RequestPolicy::Verdict verdict = RequestPolicy::check(url, &why);
    if (verdict == RequestPolicy::Verdict::Refused) {
        qCWarning(lcDownload).noquote() << "not sent:" << shown(url) << "-" << why;
        fail(why);
        return;
    }
    QNetworkRequest request(url);
    if (verdict == RequestPolicy::Verdict::WithCredentials) {
        try {
            for (const auto& [name, value] : Header::getSecureHeader()) {
                // Of the secure headers only the two named in isCredential() are sent with a
                // download.
                if (isCredential(name)) {
                    request.setRawHeader(name, value);
                }
            }
        } catch (const std::exception& e) {
            qCWarning(lcDownload).noquote() << "not sent:" << shown(url) << "-" << e.what();
            fail(QString::fromUtf8(e.what()));
            return;
        }
    }
    request.setTransferTimeout(static_cast<int>(m_timeout.count()));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Qt must not follow redirects itself: onFinished() has to see the 3xx answer to check its
    // target and count it.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    QNetworkAccessManager& manager = m_manager ? *m_manager : NetworkAccess::manager();
    QNetworkReply* reply = manager.get(request);
    m_reply = reply;
    connect(reply, &QNetworkReply::readyRead, this, &Download::onReadyRead);
    connect(reply, &QNetworkReply::downloadProgress, this,
            [this, reply](qint64 received, qint64 total) {
                // The body of an error page or redirect is not reported as progress of the file.
                const int status =
                    reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                if (status >= 200 && status <= 299) {
                    emit progress(received, total > 0 ? total : -1);
                }
            });
    connect(reply, &QNetworkReply::finished, this, &Download::onFinished);
}

void Download::onReadyRead() {
    if (!m_reply) {
        return;
    }
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status > 299) {
        return; // an error page or a redirect: not part of the file
    }
    const QByteArray chunk = m_reply->readAll();
    // A short write counts as a failure just as -1 does, for example when the disk fills up
    // halfway through a chunk.
    if (m_file->write(chunk) != chunk.size()) {
        const QString text = m_file->errorString();
        QNetworkReply* reply = m_reply;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
        fail(QStringLiteral("cannot write the file: ") + text);
    }
}

void Download::onFinished() {
    QNetworkReply* reply = m_reply;
    if (!reply) {
        return;
    }
    m_reply = nullptr;
    reply->deleteLater();
    const QVariant statusValue = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int status = statusValue.toInt();
    if (statusValue.isValid() && isRedirect(status)) {
        const QUrl location = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        // A relative target is resolved against the address that answered: "../c.pdf" from
        // /a/b/d.pdf gives /a/c.pdf.
        const QUrl target = reply->url().resolved(location);
        // With a limit of 5, the fifth redirect is still followed (m_redirects is 4) and the sixth
        // fails.
        if (location.isValid() && m_redirects < DownloadManager::kMaxRedirects &&
            RequestPolicy::allowsRedirect(reply->url(), target)) {
            ++m_redirects;
            // The same temporary file is used on: it is still empty, since redirect bodies are
            // never written to it.
            send(target);
            return;
        }
        fail(QStringLiteral("redirect not followed: %1 -> %2")
                 .arg(shown(reply->url()), shown(target)),
             status);
        return;
    }
    // A transfer that breaks off midway fails here too, even though its status was 200.
    if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299) {
        fail(statusValue.isValid()
                 ? QStringLiteral("the server answered with status %1").arg(status)
                 : redactSecrets(reply->errorString()),
             status);
        return;
    }
    onReadyRead(); // whatever is still buffered
    if (m_finished) {
        return;
    }
    try {
        Result result;
        result.ok = true;
        result.statusCode = status;
        // commit() throws when the file cannot be renamed; fail() then has complete() remove the
        // temporary file.
        result.path = SaveRule::commit(*m_file, m_folder, m_name);
        complete(std::move(result));
    } catch (const std::exception& e) {
        fail(QString::fromUtf8(e.what()), status);
    }
}

// A status of 0 means the failure did not come from an HTTP answer. The log names the first
// address, even after redirects.
void Download::fail(const QString& text, int status) {
    Result result;
    result.errorText = text;
    result.statusCode = status;
    qCWarning(lcDownload).noquote() << "download failed:" << shown(m_url) << "-" << text;
    complete(std::move(result));
}

void Download::complete(Result result) {
    if (m_finished) {
        return;
    }
    // Set before finished() is emitted, so a listener that calls abort() does nothing and one that
    // calls then() gets the stored result.
    m_finished = true;
    m_result = std::move(result);
    // After a success the file already bears its final name and must stay; m_file is null when no
    // temporary file could be created.
    if (m_file && !m_result.ok) {
        m_file->remove(); // nothing is left of a failed download
    }
    m_file.reset();
    emit finished();
    deleteLater();
}

Download* DownloadManager::download(const QUrl& url, const QString& folder,
                                    const SaveName& name) const {
    auto* download = new Download(url, folder, name, m_options.timeout, m_options.manager);
    try {
        download->m_file = SaveRule::openTemporary(folder);
    } catch (const std::exception& e) {
        const QString text = QString::fromUtf8(e.what());
        // Queued as well, so that this early failure also reaches a caller who connects after the
        // return.
        QMetaObject::invokeMethod(
            download, [download, text]() { download->fail(text); }, Qt::QueuedConnection);
        return download;
    }
    // Sent from the event loop, so that the caller can connect first.
    QMetaObject::invokeMethod(
        download, [download]() { download->send(download->m_url); }, Qt::QueuedConnection);
    return download;
}

SaveName DownloadManager::nameFromAddress(const QUrl& url) {
    // Decoded before it is split, so "My%20notes.pdf" gives "My notes.pdf" and an encoded "%2F"
    // also separates. A path ending in "/" gives an empty name, which SaveName::fileName() turns
    // into "download".
    const QString path = url.path(QUrl::FullyDecoded);
    return SaveName::fromFileName(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1));
}

} // namespace qemi
