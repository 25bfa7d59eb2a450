#include "app/common/web/web_profile.h"

#include "app/common/rest/trust_store.h"
#include "app/common/session/session.h"
#include "app/common/web/qemi_link_guard.h"
#include "app/common/web/qemi_scheme_handler.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QQmlEngine>
#include <QQuickWebEngineProfile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QWebEngineCookieStore>

Q_DECLARE_LOGGING_CATEGORY(lcCommonWeb)

namespace qemi {
namespace {

QList<WebProfile*>& liveProfiles() {
    static QList<WebProfile*> profiles;
    return profiles;
}

// The engine keeps the links a student visited in this file of the profile's folder; Qt Quick's
// profile offers no call to clear them, so the file goes whenever no profile has it open.
void removeVisitedLinksFile() {
    QFile::remove(WebProfile::storagePath() + QStringLiteral("/Visited Links"));
}

} // namespace

WebProfile::WebProfile(QObject* parent) : QObject(parent) {
    liveProfiles().append(this);
    installSessionCleanup();
}

WebProfile::~WebProfile() {
    liveProfiles().removeAll(this);
    // The profile goes first; views that used it are gone with the window.
    delete m_profile;
}

void WebProfile::clearSessionData() {
    bool open = false;
    for (WebProfile* web : std::as_const(liveProfiles())) {
        if (QQuickWebEngineProfile* profile = web->m_profile) {
            profile->cookieStore()->deleteAllCookies();
            profile->clearHttpCache();
            open = true;
        }
    }
    if (open) {
        // Removed when the profile is next built.
        return;
    }
    // No profile is open: its files are removed directly.
    QFile::remove(storagePath() + QStringLiteral("/Cookies"));
    QFile::remove(storagePath() + QStringLiteral("/Cookies-journal"));
    removeVisitedLinksFile();
    QDir(cachePath()).removeRecursively();
    qCInfo(lcCommonWeb) << "cleared the web views' cookies, cache and visited links";
}

void WebProfile::installSessionCleanup() {
    static const QMetaObject::Connection connection = QObject::connect(
        &Session::instance(), &Session::ended, &Session::instance(), &WebProfile::clearSessionData);
    Q_UNUSED(connection);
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
    // Nothing of an earlier run stays on disk but the cookies and site storage: no visited links,
    // and no pages an older version kept in a disk cache.
    removeVisitedLinksFile();
    QDir(cachePath()).removeRecursively();
    m_profile = new QQuickWebEngineProfile;
    m_profile->setStorageName(QString::fromLatin1(kStorageName));
    m_profile->setOffTheRecord(false);
    m_profile->setPersistentStoragePath(storagePath());
    m_profile->setCachePath(cachePath());
    m_profile->setPersistentCookiesPolicy(QQuickWebEngineProfile::ForcePersistentCookies);
    // Pages (the one carrying the sign-in link too) are never written to disk.
    m_profile->setHttpCacheType(QQuickWebEngineProfile::MemoryHttpCache);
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
