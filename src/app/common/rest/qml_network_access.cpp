/*
 * Filters the network traffic that a QML engine starts by itself. install() gives the engine a
 * factory for restricted managers and an interceptor for its URLs. Each request then passes
 * createRequest(), which refuses it or sends a copy stripped of credentials, and handlers on the
 * reply go on checking redirects and size while it runs.
 */
#include "app/common/rest/qml_network_access.h"

#include "app/common/rest/guarded_get.h"
#include "app/common/rest/request_policy.h"
#include "app/common/rest/rest_logging.h"
#include "app/common/util/redact.h"

#include <QNetworkReply>
#include <QQmlEngine>

namespace qemi {

QmlNetworkAccess::QmlNetworkAccess(QObject* parent) : QNetworkAccessManager(parent) {
    // Without a cookie jar the manager has nowhere to keep cookies or take them from.
    setCookieJar(nullptr);
    setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
}

void QmlNetworkAccess::install(QQmlEngine* engine) {
    // The engine takes ownership of neither object, so both are static and outlive it. Several
    // engines can share them, as they hold no state.
    static QmlNetworkAccessFactory factory;
    static RemoteFileUrlInterceptor interceptor;
    engine->setNetworkAccessManagerFactory(&factory);
    engine->addUrlInterceptor(&interceptor);
}

QNetworkReply* QmlNetworkAccess::createRequest(Operation op, const QNetworkRequest& request,
                                               QIODevice* outgoingData) {
    const QUrl url = request.url();
    QString why;
    const bool local =
        url.scheme() == QLatin1String("qrc") || url.scheme() == QLatin1String("data");
    // For an operation other than GET the address check is skipped and why stays empty, which is
    // how the log line below picks its reason.
    if (!local && (op != GetOperation || !GuardedGet::allows(url, false, &why))) {
        qCWarning(lcNet).noquote() << "QML request refused:" << redactSecrets(url.toString()) << "-"
                                   << (why.isEmpty() ? QStringLiteral("not a GET") : why);
        // An address no protocol answers: the reply fails at once, nothing leaves the machine.
        QNetworkRequest refused(request);
        refused.setUrl(QUrl(QStringLiteral("refused:")));
        return QNetworkAccessManager::createRequest(GetOperation, refused, nullptr);
    }
    QNetworkRequest plain(request);
    // A null value removes the header from the copy, so whatever the caller set is dropped.
    plain.setRawHeader("Authorization", QByteArray());
    plain.setRawHeader("Cookie", QByteArray());
    // Manual keeps Qt from adding or storing cookies and from reusing cached logins for this
    // request.
    plain.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    plain.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    plain.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    plain.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::UserVerifiedRedirectPolicy);
    plain.setMaximumRedirectsAllowed(GuardedGet::kMaxRedirects);
    QNetworkReply* reply = QNetworkAccessManager::createRequest(op, plain, outgoingData);
    if (local) {
        return reply;
    }
    // Under the user-verified policy a redirect is followed only after redirectAllowed() is
    // emitted, so each hop waits for this decision.
    connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl& target) {
        const QUrl from = reply->url();
        const QUrl to = from.resolved(target);
        // Both tests are needed: plain http to localhost is an acceptable address by itself, but a
        // redirect to it from https is still refused.
        if (GuardedGet::allows(to, false) && RequestPolicy::allowsRedirect(from, to)) {
            emit reply->redirectAllowed();
            return;
        }
        qCWarning(lcNet).noquote() << "QML redirect not followed:" << redactSecrets(from.toString())
                                   << "->" << redactSecrets(to.toString());
        reply->abort();
    });
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        // Exactly 20971520 bytes pass and one more aborts. The count is of bytes received, so it
        // also works when no length was announced.
        if (received > kMaxBytes) {
            qCWarning(lcNet).noquote() << "QML answer given up, larger than" << kMaxBytes
                                       << "bytes:" << redactSecrets(reply->url().toString());
            reply->abort();
        }
    });
    return reply;
}

// Returns a new manager on each call, owned by the parent that QML passes in.
QNetworkAccessManager* QmlNetworkAccessFactory::create(QObject* parent) {
    return new QmlNetworkAccess(parent);
}

QUrl RemoteFileUrlInterceptor::intercept(const QUrl& url, DataType) {
    if (url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) == 0 &&
        !url.host().isEmpty()) {
        qCWarning(lcNet).noquote()
            << "a file on another host is not opened:" << redactSecrets(url.toString());
        return {};
    }
    return url;
}

} // namespace qemi
