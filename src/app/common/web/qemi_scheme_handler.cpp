#include "app/common/web/qemi_scheme_handler.h"

#include "app/common/util/redact.h"

#include <QLoggingCategory>
#include <QWebEngineUrlRequestJob>

Q_LOGGING_CATEGORY(lcCommonWeb, "qemi.web")

namespace qemi {

QemiSchemeHandler& QemiSchemeHandler::instance() {
    // Profiles keep a pointer to it until the end of the process.
    static QemiSchemeHandler* handler = new QemiSchemeHandler;
    return *handler;
}

QString QemiSchemeHandler::linkText(const QUrl& url) {
    return QUrl::fromPercentEncoding(url.toEncoded());
}

void QemiSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
    const QString link = linkText(job->requestUrl());
    // Nothing is served under qemi:. Failing the request keeps the page where it is.
    job->fail(QWebEngineUrlRequestJob::RequestAborted);
    qCInfo(lcCommonWeb).noquote() << "a page opened" << redactSecrets(link);
    emit linkOpened(link);
}

} // namespace qemi
