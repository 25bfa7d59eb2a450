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
// - cookies (session cookies too) and site storage persist in the program's data folder, so the
//   portal's own sign-in state survives a restart; the session's end (logout, the return to
//   sign-in) deletes the cookies, the HTTP cache and the visited links, so the next student's
//   sign-in does not continue the last one's;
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
    Q_PROPERTY(QQuickWebEngineProfile* profile READ profile CONSTANT)
public:
    static constexpr const char* kStorageName = "qemi";
    static constexpr int kCacheBytes = 50 * 1024 * 1024;

    explicit WebProfile(QObject* parent = nullptr);
    ~WebProfile() override;
    // Each QML engine owns its own (the program has one).
    static WebProfile* create(QQmlEngine*, QJSEngine*);

    QQuickWebEngineProfile* profile();
    bool isBuilt() const { return m_profile != nullptr; }

    // Deletes the cookies, the HTTP cache and the visited links of every profile, open or not.
    static void clearSessionData();
    // Runs clearSessionData whenever the session ends (once per process).
    static void installSessionCleanup();

    static QString storagePath();
    static QString cachePath();
    // userAgent without its "QtWebEngine/x.y.z" product token.
    static QString withoutEngineToken(const QString& userAgent);

    // Accepts or refuses a certificate the engine did not trust (a web view's certificateError).
    Q_INVOKABLE void reviewCertificate(QWebEngineCertificateError error) const;
    // Whether a refused certificate may be accepted after all: the error can be overridden and
    // the chain verifies for url's host against the program's trusted CAs.
    static bool acceptsCertificate(const QList<QSslCertificate>& chain, const QUrl& url,
                                   bool overridable);

private:
    QQuickWebEngineProfile* m_profile = nullptr;
    QemiLinkGuard* m_guard = nullptr;
};

} // namespace qemi
