/*
 * Carries one RequestPlan from address check to final result. send() checks the address, builds
 * headers and body, and wires the reply's signals; onFinished() sorts the outcome and, for a
 * followed redirect, calls send() again with the new address. Every end passes through complete(),
 * which runs the interceptor and then finish(). Cancelling, timing out and outgrowing the size
 * limit each set a flag before aborting the network reply, and onFinished() reads those flags to
 * tell the causes apart.
 */
#include "app/common/rest/dio_request.h"

#include "app/common/rest/answer_decoding.h"

#include "app/common/rest/dio_interceptor.h"
#include "app/common/rest/header.h"
#include "app/common/rest/network_access.h"
#include "app/common/rest/request_policy.h"
#include "app/common/rest/rest_logging.h"
#include "app/common/util/redact.h"
#include "app/core/timing.h"

#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <exception>

namespace qemi {
namespace {

QString shown(const QUrl& url) {
    return redactSecrets(url.toString());
}

// Whether the reply's error only reflects the status of a complete answer.
bool isAnsweredError(QNetworkReply::NetworkError error) {
    // These are Qt's error numbers, not HTTP statuses. 201 to 299 are content errors (a 404
    // arrives as ContentNotFoundError, 203), 401 to 499 are server errors (a 500 arrives as
    // InternalServerError, 401), and a 400 arrives as ProtocolInvalidOperationError. Lower
    // numbers, such as a connection closed halfway, count as transport failures even if a status
    // had been read.
    const int code = error;
    return code == QNetworkReply::NoError || (code >= 201 && code <= 299) ||
           code == QNetworkReply::ProtocolInvalidOperationError || (code >= 401 && code <= 499);
}

ApiResult::Error transportError(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError: // what Qt's own transfer time-out reports
        return ApiResult::Error::Timeout;
    case QNetworkReply::SslHandshakeFailedError:
        return ApiResult::Error::Tls;
    default:
        return ApiResult::Error::Connection;
    }
}

// Failures that come before the portal could have read anything of the request.
bool isBeforeSending(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
        return true;
    default:
        return false;
    }
}

bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool isCredential(const QByteArray& name) {
    return name.compare("Authorization", Qt::CaseInsensitive) == 0 ||
           name.compare("Hardware-Id", Qt::CaseInsensitive) == 0;
}

} // namespace

DioRequest* DioRequest::start(RequestPlan plan) {
    // Created without a parent: finish() schedules the deletion, so each path out of send() has to
    // end in complete().
    auto* request = new DioRequest(std::move(plan));
    request->m_elapsed.start();
    request->send(request->m_plan.url);
    return request;
}

DioRequest::DioRequest(RequestPlan plan) : m_plan(std::move(plan)) {}

void DioRequest::send(const QUrl& url) {
    m_currentUrl = url;
    QString why;
    const RequestPolicy::Verdict verdict = RequestPolicy::check(url, &why);
    if (verdict == RequestPolicy::Verdict::Refused) {
        qCWarning(lcNet).noquote() << "not sent:" << m_plan.verb << shown(url) << "-" << why;
        failLater(ApiResult::Error::NotSent, why);
        return;
    }
    HeaderList headers;
    // Building the header set may throw; the exception ends here as NotSent instead of leaving
    // DioClient's call. The set is built again for each redirect target.
    try {
        headers = Header::getSecureHeader();
    } catch (const std::exception& e) {
        qCWarning(lcNet).noquote() << "not sent:" << m_plan.verb << shown(url) << "-" << e.what();
        failLater(ApiResult::Error::NotSent, QString::fromUtf8(e.what()));
        return;
    }

    QNetworkRequest request(url);
    for (const auto& [name, value] : headers) {
        // The address may be requested but must not see who is asking, so the token and the device
        // identity are left out while the other headers still go.
        if (verdict == RequestPolicy::Verdict::WithoutCredentials && isCredential(name)) {
            continue;
        }
        if (m_plan.multipart && name.compare("Content-Type", Qt::CaseInsensitive) == 0) {
            continue; // the multipart body brings its own type with its boundary
        }
        request.setRawHeader(name, value);
    }
    // API answers carry personal data: never from or into the image cache.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Redirects are followed here, so that credentials are chosen for each address.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    DioInterceptor().onRequest(request);

    QNetworkAccessManager& manager = m_plan.manager ? *m_plan.manager : NetworkAccess::manager();
    QNetworkReply* reply = nullptr;
    if (m_plan.verb == "GET") {
        reply = manager.get(request);
    } else if (m_plan.multipart) {
        QString error;
        QHttpMultiPart* body = buildMultipart(m_plan.form, &error);
        if (!body) {
            qCWarning(lcNet).noquote() << "not sent:" << m_plan.verb << shown(url) << "-" << error;
            failLater(ApiResult::Error::NotSent, error);
            return;
        }
        reply = manager.post(request, body);
        // The multipart body has to live until the transfer ends; as a child of the reply it is
        // deleted together with it.
        body->setParent(reply);
        connect(reply, &QNetworkReply::uploadProgress, this, &DioReply::uploadProgress);
    } else {
        reply = manager.post(request, m_plan.jsonBody);
    }
    m_reply = reply;
    // Decides result.unreceived after a time-out or a broken connection. A GET counts as sent from
    // the start, so such a failure is reported as possibly received. A POST counts as sent once
    // progress reaches a known total, for example 4096 of 4096; a total of -1 proves nothing.
    m_bodySent = m_plan.verb == "GET";
    if (!m_bodySent) {
        connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64 total) {
            if (total >= 0 && sent >= total) {
                m_bodySent = true;
            }
        });
    }
    // One inactivity time-out covers connecting, sending and receiving: the transfer is
    // abandoned when no byte moves for that long.
    if (m_plan.timeout.count() > 0) {
        // Created once and used again for the following redirects, so its timeout signal is
        // connected a single time. The lambda looks up m_reply when it fires and so acts on the
        // current transfer.
        if (!m_idleTimer) {
            m_idleTimer = Timing::current().createTimer();
            connect(m_idleTimer.get(), &AppTimer::timeout, this, [this] {
                if (m_reply) {
                    // Set before abort(), because abort() runs onFinished() at once, and that
                    // reads the flag.
                    m_timedOut = true;
                    m_reply->abort();
                }
            });
        }
        // Started here as well as on progress, so that a connection that never opens also runs out
        // of time.
        stillMoving();
        connect(reply, &QNetworkReply::uploadProgress, this, &DioRequest::stillMoving);
        connect(reply, &QNetworkReply::downloadProgress, this, &DioRequest::stillMoving);
    }
    // An explicit maxBodyBytes wins; with 0, a raw answer may have 512 MiB and any other 64 MiB.
    const qint64 limit = m_plan.maxBodyBytes > 0 ? m_plan.maxBodyBytes
                         : m_plan.rawBytes       ? kMaxBlobBody
                                                 : kMaxJsonBody;
    connect(reply, &QNetworkReply::downloadProgress, this,
            [this, reply, limit](qint64 received, qint64 total) {
                // total is the announced length, so an oversized answer is dropped at the first
                // progress report. Without an announced length it is -1, and the count of received
                // bytes has to catch it. The flag keeps a report made during abort() from aborting
                // again.
                if (!m_tooLarge && (received > limit || total > limit)) {
                    m_tooLarge = true;
                    reply->abort();
                }
            });
    connect(reply, &QNetworkReply::finished, this, [this, reply]() { onFinished(reply); });
}

void DioRequest::stillMoving() {
    if (m_idleTimer) {
        m_idleTimer->start(static_cast<int>(m_plan.timeout.count()), false);
    }
}

void DioRequest::onFinished(QNetworkReply* reply) {
    reply->deleteLater();
    m_reply = nullptr;
    if (m_idleTimer) {
        m_idleTimer->stop();
    }
    ApiResult result;
    // The flags come before the reply's own error: an aborted reply reports
    // OperationCanceledError, which transportError() would turn into Timeout whatever the real
    // cause.
    if (m_cancelled) {
        result.error = ApiResult::Error::Cancelled;
        result.errorText = QStringLiteral("cancelled");
        complete(std::move(result));
        return;
    }
    if (m_timedOut) {
        result.error = ApiResult::Error::Timeout;
        result.unreceived = !m_bodySent;
        result.errorText = QStringLiteral("no byte moved within the time-out");
        complete(std::move(result));
        return;
    }
    if (m_tooLarge) {
        result.error = ApiResult::Error::TooLarge;
        result.errorText = QStringLiteral("the answer is larger than an answer may be");
        qCWarning(lcNet).noquote()
            << "abandoned:" << m_plan.verb << shown(m_currentUrl) << "-" << result.errorText;
        complete(std::move(result));
        return;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A status alone is not enough: if the body broke off after the head, this is a transport
    // failure. statusCode then stays 0, so hasResponse() is false and the interceptor reports
    // nothing.
    if (!status.isValid() || !isAnsweredError(reply->error())) {
        result.error = transportError(reply->error());
        result.unreceived = isBeforeSending(reply->error()) || !m_bodySent;
        result.errorText = redactSecrets(reply->errorString());
        complete(std::move(result));
        return;
    }
    result.statusCode = status.toInt();
    result.body = reply->readAll();

    if (m_plan.verb == "GET" && isRedirect(result.statusCode)) {
        const QUrl location = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        // The target may be relative, so it is resolved against the address just asked, not the
        // first one. An empty location would resolve to that same address, hence the isValid()
        // check below.
        const QUrl target = m_currentUrl.resolved(location);
        // With kMaxRedirects at 5, five redirects are followed; a sixth is handled as an ordinary
        // answer with its 3xx status. The same happens to a redirect that the policy turns down.
        if (location.isValid() && m_redirects < kMaxRedirects &&
            RequestPolicy::allowsRedirect(m_currentUrl, target)) {
            ++m_redirects;
            // The new address goes through the policy check and header choice again. m_elapsed
            // keeps running, so the logged time covers the whole chain.
            send(target);
            return;
        }
        qCWarning(lcNet).noquote()
            << "redirect not followed:" << shown(m_currentUrl) << "->" << shown(target);
    }

    const QByteArray type = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    result = decodeAnswer(result.statusCode, type, std::move(result.body), m_plan.rawBytes);
    complete(std::move(result));
}

void DioRequest::failLater(ApiResult::Error error, const QString& text) {
    ApiResult result;
    result.error = error;
    result.errorText = text;
    result.unreceived = true; // never sent
    // Queued so that start() has returned and the caller has attached its then() before finished()
    // comes. If abort() completes the request first, complete() ignores this later call.
    QMetaObject::invokeMethod(
        this, [this, result]() { complete(result); }, Qt::QueuedConnection);
}

void DioRequest::complete(ApiResult result) {
    if (isFinished()) {
        return;
    }
    qCDebug(lcNet).noquote() << m_plan.verb << shown(m_currentUrl) << "->"
                             << (result.hasResponse() ? QString::number(result.statusCode)
                                                      : result.errorText)
                             << "in" << m_elapsed.elapsed() << "ms";
    if (result.ok()) {
        DioInterceptor().onResponse(result);
    } else {
        DioInterceptor().onError(result);
    }
    finish(std::move(result));
}

// Without a network reply the request was refused and its failure is still queued; Cancelled then
// takes the place of that failure.
void DioRequest::doAbort() {
    m_cancelled = true;
    if (m_reply) {
        m_reply->abort(); // finishes at once, through onFinished
    } else {
        ApiResult result;
        result.error = ApiResult::Error::Cancelled;
        result.errorText = QStringLiteral("cancelled");
        complete(std::move(result));
    }
}

} // namespace qemi
