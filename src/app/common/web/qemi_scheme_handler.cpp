#include "app/common/web/qemi_scheme_handler.h"

#include "app/common/rest/request_policy.h"
#include "app/common/util/redact.h"
#include "app/common/web/web_logging.h"

#include <QLoggingCategory>
#include <QWebEngineUrlRequestJob>

namespace qemi {

QemiSchemeHandler& QemiSchemeHandler::instance() {
    // Profiles keep a pointer to it until the end of the process.
    static QemiSchemeHandler* handler = new QemiSchemeHandler;
    return *handler;
}

QString QemiSchemeHandler::linkText(const QUrl& url) {
    return QString::fromLatin1(url.toEncoded());
}

void QemiSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
    const QString link = linkText(job->requestUrl());
    const QUrl initiator = job->initiator();
    // Nothing is served under qemi:. Failing the request keeps the page where it is.
    job->fail(QWebEngineUrlRequestJob::RequestAborted);
    if (!RequestPolicy::isPortalOrigin(initiator)) {
        qCInfo(lcCommonWeb).noquote()
            << "ignored" << redactLink(link) << "opened by"
            << (initiator.isEmpty() ? QStringLiteral("no page") : initiator.toString());
        emit linkRefused(redactLink(link));
        return;
    }
    qCInfo(lcCommonWeb).noquote() << "a page of the portal opened" << redactLink(link);
    emit linkOpened(link);
}

void QemiSchemeHandler::takeFromPageProcess(const QString& link) {
    qCInfo(lcCommonWeb).noquote() << "the sign-in page's process handed on" << redactLink(link);
    emit linkOpened(link);
}

} // namespace qemi
