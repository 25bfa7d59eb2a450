#include "app/common/web/web_profile.h"

#include "app/common/rest/trust_store.h"
#include "app/common/session/session.h"
#include "app/common/web/qemi_link_guard.h"
#include "app/common/web/qemi_scheme_handler.h"
#include "app/common/web/web_logging.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWebEngineProfile>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>
#include <QWebEngineCookieStore>

namespace qemi {
namespace {

QList<WebProfile*>& liveProfiles() {
    static QList<WebProfile*> profiles;
    return profiles;
}

// The name of the current session's web folder, kept beside the folders.
QString currentFile() {
    return WebProfile::storagePath() + QStringLiteral("/current");
}

QString currentName() {
    QFile file(currentFile());
    if (file.open(QIODevice::ReadOnly)) {
        const QString name = QString::fromLatin1(file.readAll()).trimmed();
        static const QRegularExpression plain(QStringLiteral("^s-[0-9a-f]{16}$"));
        if (plain.match(name).hasMatch()) {
            return name;
        }
    }
    return {};
}

// Starts a new, empty web folder for the next session.
void startNewFolder() {
    QDir().mkpath(WebProfile::storagePath());
    const QString name = QStringLiteral("s-%1").arg(QRandomGenerator::system()->generate64(), 16,
                                                    16, QLatin1Char('0'));
    QFile file(currentFile());
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(name.toLatin1());
    }
}

// Removes every web folder but the current session's (and what older versions kept directly
// in the storage folder).
void removeOtherFolders() {
    const QString current = currentName();
    QDir dir(WebProfile::storagePath());
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.fileName() == current || entry.fileName() == QLatin1String("current")) {
            continue;
        }
        if (entry.isDir() && !entry.isSymLink()) {
            QDir(entry.absoluteFilePath()).removeRecursively();
        } else {
            QFile::remove(entry.absoluteFilePath());
        }
    }
}

// Whether a web view of any window still shows a page of profile.
bool inUse(const QQuickWebEngineProfile* profile) {
    const QWindowList windows = QGuiApplication::allWindows();
    for (const QWindow* window : windows) {
        const QList<QObject*> objects = window->findChildren<QObject*>();
        for (const QObject* object : objects) {
            if (object->inherits("QQuickWebEngineView") &&
                object->property("profile").value<QQuickWebEngineProfile*>() == profile) {
                return true;
            }
        }
        if (const auto* quick = qobject_cast<const QQuickWindow*>(window)) {
            const QList<QQuickItem*> items = quick->contentItem()->findChildren<QQuickItem*>();
            for (const QQuickItem* item : items) {
                if (item->inherits("QQuickWebEngineView") &&
                    item->property("profile").value<QQuickWebEngineProfile*>() == profile) {
                    return true;
                }
            }
        }
    }
    return false;
}

} // namespace

WebProfile::WebProfile(QObject* parent) : QObject(parent) {
    liveProfiles().append(this);
    installSessionCleanup();
}

WebProfile::~WebProfile() {
    liveProfiles().removeAll(this);
    // The profiles go first; views that used them are gone with the window.
    qDeleteAll(m_retired);
    delete m_profile;
}

void WebProfile::clearSessionData() {
    // The next profile starts empty, in a new folder (open views build it as they move); the
    // folders no profile has open go now, the others once their profiles are deleted (or at the
    // next start).
    startNewFolder();
    for (WebProfile* web : std::as_const(liveProfiles())) {
        web->retire();
    }
    removeOtherFolders();
    QDir(cachePath()).removeRecursively();
    qCInfo(lcCommonWeb) << "the web views' state of the session is gone";
}

void WebProfile::retire() {
    if (!m_profile) {
        return;
    }
    QQuickWebEngineProfile* old = std::exchange(m_profile, nullptr);
    old->cookieStore()->deleteAllCookies();
    old->clearHttpCache();
    m_retired.append(old);
    // The views move to a fresh profile (built when they ask), and the old one goes when none
    // uses it.
    emit profileChanged();
    deleteUnusedRetired();
}

void WebProfile::deleteUnusedRetired() {
    for (auto it = m_retired.begin(); it != m_retired.end();) {
        if (inUse(*it)) {
            ++it;
            continue;
        }
        const QString folder = (*it)->persistentStoragePath();
        qCInfo(lcCommonWeb) << "a retired web profile is deleted with its folder";
        delete *it;
        it = m_retired.erase(it);
        QDir(folder).removeRecursively();
    }
    if (!m_retired.isEmpty()) {
        QTimer::singleShot(1000, this, &WebProfile::deleteUnusedRetired);
    }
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

QString WebProfile::sessionStoragePath() {
    if (currentName().isEmpty()) {
        startNewFolder();
    }
    return storagePath() + QLatin1Char('/') + currentName();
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
    // Nothing of an earlier run stays on disk but the current session's cookies and site
    // storage: no folder of an ended session, and no pages an older version kept in a disk
    // cache.
    const QString folder = sessionStoragePath();
    removeOtherFolders();
    QDir(cachePath()).removeRecursively();
    QFile::remove(folder + QStringLiteral("/Visited Links"));
    m_profile = new QQuickWebEngineProfile;
    m_profile->setStorageName(QString::fromLatin1(kStorageName));
    m_profile->setOffTheRecord(false);
    m_profile->setPersistentStoragePath(folder);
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
