#pragma once

#include <QObject>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <qqmlintegration.h>

class QQmlEngine;
class QJSEngine;

namespace qemi {

// The settings of the build, with run-time overrides: the command line wins over the
// environment, which wins over the compiled-in default.
//
//   portal base address        QEMI_PORTAL_URL            --portal URL
//   office viewer host         QEMI_OFFICE_VIEWER_HOST    --office-viewer-host HOST
//   HMAC key                   QEMI_HMAC_KEY              (environment only)
//   meeting display name       QEMI_MEETING_DISPLAY_NAME  --meeting-name TEXT
//   Google Meet host           QEMI_MEET_HOST             --meet-host HOST
//   extra trusted CA (PEM)     QEMI_CA_FILE               --ca-file PATH
//   installers' signing key    QEMI_UPDATE_PUBLIC_KEY     (environment only; Ed25519, base64;
//                                                          empty: installers are not checked)
class AppSettings : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString portalUrl READ portalUrl CONSTANT)
    Q_PROPERTY(QString officeViewerHost READ officeViewerHost CONSTANT)
    Q_PROPERTY(QString meetingDisplayName READ meetingDisplayName CONSTANT)
    Q_PROPERTY(QString meetHost READ meetHost CONSTANT)
    Q_PROPERTY(QSize initialWindowSize READ initialWindowSize CONSTANT)
public:
    static AppSettings& instance();
    static AppSettings* create(QQmlEngine*, QJSEngine*);

    // Reads the overrides; arguments that are not settings are left in remaining(). Arguments
    // that hold a qemi: link (a start by the system's link handler) give the links and nothing
    // else: every other argument is ignored, with a warning; the environment still counts.
    void load(const QStringList& arguments,
              const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment());

    QString portalUrl() const { return m_portalUrl; }
    QString officeViewerHost() const { return m_officeViewerHost; }
    QString hmacKey() const { return m_hmacKey; }
    QString meetingDisplayName() const { return m_meetingDisplayName; }
    QString meetHost() const { return m_meetHost; }
    QString caFile() const { return m_caFile; }
    QString updatePublicKey() const { return m_updatePublicKey; }
    // The window's size at start (development option --window-size WxH, QEMI_WINDOW_SIZE).
    QSize initialWindowSize() const { return m_windowSize; }
    // A route to open once the first screen is up (development option --open-route NAME, or
    // ID:NAME for a nested navigator; QEMI_OPEN_ROUTE).
    QString openRoute() const { return m_openRoute; }
    // Minutes between the checks for news while the window is not in front; 0: none
    // (--news-check-minutes N, QEMI_NEWS_CHECK_MINUTES; default 5).
    int newsCheckMinutes() const { return m_newsCheckMinutes; }
    // Whether a command-line argument is a sign-in link (qemi:, in any case).
    static bool isLinkArgument(const QString& argument);
    // Command-line arguments that are not settings (for example a qemi:// link).
    QStringList remaining() const { return m_remaining; }

    // The portal address followed by path ("/api/quiz").
    QString portalAddress(const QString& path) const;

    // Test seams.
    void setPortalUrl(const QString& url) { m_portalUrl = url; }
    void setHmacKey(const QString& key) { m_hmacKey = key; }
    void setCaFile(const QString& path) { m_caFile = path; }
    void setUpdatePublicKey(const QString& key) { m_updatePublicKey = key; }
    void setOfficeViewerHost(const QString& host) { m_officeViewerHost = host; }
    void setNewsCheckMinutes(int minutes) { m_newsCheckMinutes = minutes; }

private:
    AppSettings();

    QString m_portalUrl;
    QString m_officeViewerHost;
    QString m_hmacKey;
    QString m_meetingDisplayName;
    QString m_meetHost;
    QString m_caFile;
    QString m_updatePublicKey;
    QString m_windowSizeText;
    QString m_openRoute;
    QString m_newsCheckText;
    int m_newsCheckMinutes = 5;
    QSize m_windowSize{1280, 800};
    QStringList m_remaining;

    void finishLoad();
};

} // namespace qemi
