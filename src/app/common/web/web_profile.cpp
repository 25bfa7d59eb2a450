#include "app/common/web/web_profile.h"

#include "app/common/rest/trust_store.h"
#include "app/common/web/qemi_link_guard.h"
#include "app/common/web/qemi_scheme_handler.h"

#include <QLoggingCategory>
#include <QQmlEngine>
#include <QQuickWebEngineProfile>
#include <QRegularExpression>
#include <QStandardPaths>

Q_DECLARE_LOGGING_CATEGORY(lcCommonWeb)

namespace qemi {

WebProfile::WebProfile(QObject* parent) : QObject(parent) {}

WebProfile::~WebProfile() {
    // The profile goes first; views that used it are gone with the window.
    delete m_profile;
}

WebProfile* WebProfile::create(QQmlEngine*, QJSEngine*) {
    auto* profile = new WebProfile;
    QQmlEngine::setObjectOwnership(profile, QQmlEngine::JavaScriptOwnership);
    return profile;
}

QString WebProfile::storagePath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/webengine");
}

QString WebProfile::cachePath() {
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
           QStringLiteral("/webengine");
}

QString WebProfile::withoutEngineToken(const QString& userAgent) {
    static const QRegularExpression token(QStringLiteral(R"(\s*QtWebEngine/\S+)"));
    QString plain = userAgent;
    plain.remove(token);
    return plain.simplified();
}

bool WebProfile::acceptsCertificate(const QList<QSslCertificate>& chain, const QUrl& url,
                                    bool overridable) {
    return overridable && !url.host().isEmpty() && TrustStore::verifies(chain, url.host());
}

void WebProfile::reviewCertificate(QWebEngineCertificateError error) const {
    if (acceptsCertificate(error.certificateChain(), error.url(), error.isOverridable())) {
        qCInfo(lcCommonWeb) << "certificate of" << error.url().host()
                            << "accepted: it chains to a CA of the settings";
        error.acceptCertificate();
        return;
    }
    qCWarning(lcCommonWeb).noquote()
        << "certificate of" << error.url().host() << "refused:" << error.description();
    error.rejectCertificate();
}

QQuickWebEngineProfile* WebProfile::profile() {
    if (m_profile) {
        return m_profile;
    }
    m_profile = new QQuickWebEngineProfile;
    m_profile->setStorageName(QString::fromLatin1(kStorageName));
    m_profile->setOffTheRecord(false);
    m_profile->setPersistentStoragePath(storagePath());
    m_profile->setCachePath(cachePath());
    m_profile->setPersistentCookiesPolicy(QQuickWebEngineProfile::ForcePersistentCookies);
    m_profile->setHttpCacheType(QQuickWebEngineProfile::DiskHttpCache);
    m_profile->setHttpCacheMaximumSize(kCacheBytes);
    m_profile->setHttpAcceptLanguage(QStringLiteral("en-US,en"));
    m_profile->setHttpUserAgent(withoutEngineToken(m_profile->httpUserAgent()));
    m_profile->installUrlSchemeHandler(QemiSchemeHandler::kScheme, &QemiSchemeHandler::instance());
    m_guard = new QemiLinkGuard(this);
    m_profile->setUrlRequestInterceptor(m_guard);
    QQmlEngine::setObjectOwnership(m_profile, QQmlEngine::CppOwnership);
    qCInfo(lcCommonWeb).noquote() << "web profile in" << m_profile->persistentStoragePath();
    return m_profile;
}

} // namespace qemi
