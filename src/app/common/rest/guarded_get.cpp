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

QString shown(const QUrl& url) {
    return redactSecrets(url.toString());
}

} // namespace

GuardedGet::GuardedGet(Options options, QObject* context)
    : QObject(context), m_options(std::move(options)) {}

GuardedGet::~GuardedGet() {
    if (m_reply) {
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
    connect(reply, &QNetworkReply::downloadProgress, this,
            [this, reply](qint64 received, qint64 total) {
                if (reply == m_reply) {
                    emit progress(received, total);
                }
            });
    if (m_options.headOnly) {
        connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] { onHead(reply); });
    }
    connect(reply, &QNetworkReply::finished, this, [this, reply] { onFinished(reply); });
}

void GuardedGet::onHead(QNetworkReply* reply) {
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (reply != m_reply || !status.isValid() || isRedirect(status.toInt())) {
        return; // a redirect is looked at when its reply has finished
    }
    m_status = status.toInt();
    m_reply = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
    complete();
}

void GuardedGet::onFinished(QNetworkReply* reply) {
    reply->deleteLater();
    if (reply != m_reply) {
        return;
    }
    m_reply = nullptr;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        fail(reply->error() == QNetworkReply::OperationCanceledError ? Error::Cancelled
                                                                     : Error::Transport,
             redactSecrets(reply->errorString()));
        return;
    }
    m_status = status.toInt();
    if (isRedirect(m_status)) {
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
    m_body = reply->readAll();
    complete();
}

void GuardedGet::fail(Error error, const QString& text) {
    m_error = error;
    m_errorText = text;
    // Always later, so that a caller connects to finished() after start() returns.
    QMetaObject::invokeMethod(this, &GuardedGet::complete, Qt::QueuedConnection);
}

void GuardedGet::complete() {
    if (m_done) {
        return;
    }
    m_done = true;
    emit finished();
    deleteLater();
}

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
