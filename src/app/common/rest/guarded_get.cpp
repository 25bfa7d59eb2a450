/*
 * Runs one GET under an address policy and a size limit, either collecting the body, streaming it
 * or stopping at the head. send() starts a transfer, onHead() judges its first answer that is no
 * redirect, and onFinished() follows a redirect through send() or closes the request. m_reply
 * marks the current transfer: it is cleared before a reply is dropped, and handlers ignore signals
 * from any other reply. Failures go through fail(), which queues complete(); complete() emits
 * finished() and schedules deletion.
 */
#include "app/common/rest/guarded_get.h"

#include "app/common/rest/network_access.h"
#include "app/common/rest/request_policy.h"
#include "app/common/rest/rest_logging.h"
#include "app/common/util/redact.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace qemi {
namespace {

bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The answer's status; 0 before its head has arrived.
int statusOf(const QNetworkReply* reply) {
    // Without a status the attribute is an invalid QVariant, whose toInt() gives 0.
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// How far a streamed body is read ahead of its reader.
constexpr qint64 kStreamBufferBytes = 512 * 1024;

QString shown(const QUrl& url) {
    return redactSecrets(url.toString());
}

} // namespace

// The context becomes the parent, so destroying it destroys the request and the destructor ends
// the transfer.
GuardedGet::GuardedGet(Options options, QObject* context)
    : QObject(context), m_options(std::move(options)) {}

GuardedGet::~GuardedGet() {
    if (m_reply) {
        // Disconnected first, since abort() emits finished() and would call back into an object
        // being destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

GuardedGet* GuardedGet::start(const QUrl& url, Options options, QObject* context) {
    auto* get = new GuardedGet(std::move(options), context);
    get->send(url);
    return get;
}

bool GuardedGet::allows(const QUrl& url, bool allowPlainHttp, QString* why) {
    if (RequestPolicy::check(url, why) != RequestPolicy::Verdict::Refused) {
        return true;
    }
    // The option lifts a refusal for plain http with a host; any other refused address stays
    // refused.
    return allowPlainHttp && url.isValid() && !url.host().isEmpty() &&
           url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0;
}

void GuardedGet::send(const QUrl& url) {
    m_url = url;
    QString why;
    if (!allows(url, m_options.allowPlainHttp, &why)) {
        qCWarning(lcNet).noquote() << "not sent: GET" << shown(url) << "-" << why;
        fail(Error::Refused, why);
        return;
    }
    QNetworkRequest request(url);
    if (m_options.headers) {
        // Asked for again at each redirect, so the headers can depend on the address being
        // requested.
        for (const auto& [name, value] : m_options.headers(url)) {
            request.setRawHeader(name, value);
        }
    }
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, m_options.cache);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, m_options.saveToCache);
    QNetworkReply* reply = NetworkAccess::manager().get(request);
    m_reply = reply;
    if (m_options.stream) {
        // The limit makes the network wait while the reader is slow: more is fetched as read()
        // empties the buffer, and the body is not gathered in memory.
        reply->setReadBufferSize(kStreamBufferBytes);
        connect(reply, &QNetworkReply::readyRead, this, [this, reply] { onData(reply); });
    }
    connect(reply, &QNetworkReply::downloadProgress, this,
            [this, reply](qint64 received, qint64 total) {
                if (reply != m_reply) {
                    return;
                }
                // Catches answers that announced no length or a false one. A stream has no limit
                // here, and a redirect's body is exempt because it is thrown away.
                if (!m_options.stream && m_options.maxBytes > 0 && received > m_options.maxBytes &&
                    !isRedirect(statusOf(reply))) {
                    giveUpTooLarge(reply);
                    return;
                }
                emit progress(received, total);
            });
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] { onHead(reply); });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { onFinished(reply); });
}

void GuardedGet::onHead(QNetworkReply* reply) {
    const int status = statusOf(reply);
    if (reply != m_reply || status == 0 || isRedirect(status) || m_headSeen) {
        return; // a redirect is looked at when its reply has finished
    }
    m_headSeen = true;
    m_status = status;
    if (m_options.headOnly) {
        // Cleared and disconnected before abort(), so that the cancelled transfer is not taken for
        // a failure; a request for the head ends here as a success.
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
        complete();
        return;
    }
    // A missing Content-Length reads as 0 and passes; the count in downloadProgress then enforces
    // the limit.
    const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    if (!m_options.stream && m_options.maxBytes > 0 && announced > m_options.maxBytes) {
        giveUpTooLarge(reply);
        return;
    }
    if (m_options.stream) {
        // Copied because the headers are wanted after the reply has gone. Without streaming
        // m_headers is not filled, and header() returns an empty value.
        m_headers = reply->rawHeaderPairs();
        emit headReady();
    }
}

void GuardedGet::onData(QNetworkReply* reply) {
    // Before the head is accepted the bytes may belong to a redirect, so they are not announced.
    if (reply == m_reply && m_headSeen) {
        emit bodyAvailable();
    }
}

void GuardedGet::giveUpTooLarge(QNetworkReply* reply) {
    qCWarning(lcNet).noquote() << "answer given up, larger than" << m_options.maxBytes
                               << "bytes:" << shown(m_url);
    m_reply = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
    fail(Error::TooLarge, QStringLiteral("the answer is too large"));
}

QByteArray GuardedGet::header(const QByteArray& name) const {
    for (const auto& [key, value] : m_headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            return value;
        }
    }
    return {};
}

qint64 GuardedGet::bytesAvailable() const {
    // While the transfer runs the bytes wait in the reply; onFinished() moves the rest to m_body
    // and clears m_reply.
    return m_body.size() + (m_reply && m_headSeen ? m_reply->bytesAvailable() : 0);
}

QByteArray GuardedGet::read(qint64 maxBytes) {
    // Returns what is there without waiting: read(10) with 4 bytes left in m_body after the end
    // gives 4, then an empty array.
    QByteArray out = m_body.left(maxBytes);
    m_body.remove(0, out.size());
    if (m_reply && m_headSeen && out.size() < maxBytes) {
        out += m_reply->read(maxBytes - out.size());
    }
    return out;
}

void GuardedGet::onFinished(QNetworkReply* reply) {
    reply->deleteLater();
    if (reply != m_reply) {
        return;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        m_reply = nullptr;
        fail(reply->error() == QNetworkReply::OperationCanceledError ? Error::Cancelled
                                                                     : Error::Transport,
             redactSecrets(reply->errorString()));
        return;
    }
    m_status = status.toInt();
    if (isRedirect(m_status)) {
        m_reply = nullptr;
        // Reset together with m_status so that onHead() accepts the head of the next answer.
        m_headSeen = false;
        const QUrl target =
            m_url.resolved(reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl());
        if (m_redirects >= kMaxRedirects || !RequestPolicy::allowsRedirect(m_url, target)) {
            qCWarning(lcNet).noquote()
                << "redirect not followed:" << shown(m_url) << "->" << shown(target);
            fail(Error::Refused, QStringLiteral("redirect not followed"));
            return;
        }
        ++m_redirects;
        m_status = 0;
        send(target);
        return;
    }
    if (!m_headSeen) {
        onHead(reply); // the head and the end arrived together
        // onHead() may have completed the request or given it up, or a listener of headReady() may
        // have aborted it; the rest must not run then.
        if (m_done || m_error != Error::None) {
            return;
        }
    }
    m_reply = nullptr;
    // What the network has not handed over yet is kept; a streamed body is read from here.
    m_body += reply->readAll();
    // Last check on the real size, for bytes that no progress report had counted.
    if (!m_options.stream && m_options.maxBytes > 0 && m_body.size() > m_options.maxBytes) {
        m_body.clear();
        giveUpTooLarge(reply);
        return;
    }
    // An error status (404, 500, ...) is an answer; a network error after the head is a body
    // that broke off.
    const QNetworkReply::NetworkError error = reply->error();
    // Qt numbers network and proxy errors below ContentAccessDenied (201): RemoteHostClosedError
    // (2) means a body cut short, while ContentNotFoundError (203) is a complete 404 answer.
    const bool brokeOff =
        (error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied) ||
        error == QNetworkReply::ProtocolFailure;
    if (m_options.stream && brokeOff) {
        // The body broke off: what came is still readable, and the caller learns it is short.
        m_error = Error::Transport;
        m_errorText = redactSecrets(reply->errorString());
    }
    if (m_options.stream) {
        emit bodyAvailable();
    }
    complete();
}

void GuardedGet::fail(Error error, const QString& text) {
    m_error = error;
    m_errorText = text;
    // Always later, so that a caller connects to finished() after start() returns.
    QMetaObject::invokeMethod(this, &GuardedGet::complete, Qt::QueuedConnection);
}

void GuardedGet::complete() {
    // A queued call from fail() can arrive after abort() has ended the request; it must not emit
    // finished() then.
    if (m_done) {
        return;
    }
    m_done = true;
    emit finished();
    deleteLater();
}

// Unlike DioReply::abort(), this emits no finished(): whoever aborts has to do its own cleaning
// up. Calling it after the end does nothing.
void GuardedGet::abort() {
    if (m_done) {
        return;
    }
    if (m_reply) {
        QNetworkReply* reply = m_reply;
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    m_error = Error::Cancelled;
    m_errorText = QStringLiteral("cancelled");
    m_done = true;
    deleteLater();
}

} // namespace qemi
