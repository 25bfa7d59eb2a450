#pragma once

#include <QObject>
#include <QQuickWebEngineProfile>
#include <QSslCertificate>
#include <QString>
#include <QUrl>
#include <QWebEngineCertificateError>
#include <qqmlintegration.h>

class QQmlEngine;
class QJSEngine;

namespace qemi {

class QemiLinkGuard;

// The web engine profile every web view of the program uses, one per QML engine, built when the
// first view asks for it:
// - cookies (session cookies too) and site storage (local storage, IndexedDB, service workers,
//   cache storage) persist in a folder of the session's own under the program's data folder, so
//   the portal's own sign-in state survives a restart; the session's end (logout, the return to
//   sign-in) retires the profile and its folder: the web views move to a fresh profile in a new
//   folder, and the old one is deleted with its folder once no view uses it, so nothing of one
//   student's web state reaches the next;
// - the HTTP cache is kept in memory only, bounded to kCacheBytes: no page reaches the disk;
// - the user agent is the engine's Chromium one without the "QtWebEngine/…" token (sign-in
//   providers refuse embedded browsers that announce themselves);
// - qemi: links that a page opens go to the link stream (QemiSchemeHandler);
// - a certificate the engine does not trust is accepted only when its chain verifies for the
//   page's host against the CAs the whole program trusts (the system's and the extra CA of the
//   QEMI_CA_FILE setting): every web view hands its certificate errors to reviewCertificate.
class WebProfile : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // A new one after each session's end.
    Q_PROPERTY(QQuickWebEngineProfile* profile READ profile NOTIFY profileChanged)
public:
    static constexpr const char* kStorageName = "qemi";
    static constexpr int kCacheBytes = 50 * 1024 * 1024;

    explicit WebProfile(QObject* parent = nullptr);
    ~WebProfile() override;
    // Each QML engine owns its own (the program has one).
    static WebProfile* create(QQmlEngine*, QJSEngine*);

    QQuickWebEngineProfile* profile();
    bool isBuilt() const { return m_profile != nullptr; }

    // Ends the web state of the session: every open profile is retired (deleted with its folder
    // once no view uses it) and the next profile starts in a new, empty folder.
    static void clearSessionData();
    // Runs clearSessionData whenever the session ends (once per process).
    static void installSessionCleanup();

    // The folder holding the sessions' web folders, and the current session's own.
    static QString storagePath();
    static QString sessionStoragePath();
    static QString cachePath();
    // userAgent without its "QtWebEngine/x.y.z" product token.
    static QString withoutEngineToken(const QString& userAgent);

    // Accepts or refuses a certificate the engine did not trust (a web view's certificateError).
    Q_INVOKABLE void reviewCertificate(QWebEngineCertificateError error) const;
    // Whether a refused certificate may be accepted after all: the error can be overridden and
    // the chain verifies for url's host against the program's trusted CAs.
    static bool acceptsCertificate(const QList<QSslCertificate>& chain, const QUrl& url,
                                   bool overridable);

signals:
    void profileChanged();

private:
    void retire();
    // Deletes the retired profiles no web view uses any more, and their folders.
    void deleteUnusedRetired();

    QQuickWebEngineProfile* m_profile = nullptr;
    QList<QQuickWebEngineProfile*> m_retired;
    QemiLinkGuard* m_guard = nullptr;
};

} // namespace qemi
