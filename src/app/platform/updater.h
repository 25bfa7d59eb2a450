#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <qqmlintegration.h>

class QQmlEngine;
class QJSEngine;

namespace qemi {

class Download;

// Reads the portal's appcast feed. The program asks for one check in the background at start
// and no periodic checks; a dialog shows only when the feed offers a newer version. The feed and
// the download it offers go through the request policy: https, or plain http to a loopback host
// only; a download at any other address is not offered.
//
// download() saves the offered installer by the one save rule into a fresh private temporary
// folder (never beside the student's files), with progress. Where the system runs installers
// (Windows) only a ".exe" or ".msi" is taken, the file is marked as coming from the web (so the
// system's reputation check runs) and then started, and the program quits; elsewhere nothing is
// opened and the dialog says where the file was saved. With a public key in the settings, the
// installer must carry the feed's Ed25519 signature (sparkle:edSignature) and it must verify;
// otherwise the file is deleted and the dialog says why.
class Updater : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString availableVersion READ availableVersion NOTIFY updateAvailable)
    Q_PROPERTY(QUrl downloadUrl READ downloadUrl NOTIFY updateAvailable)
    // The release notes of the offered version as plain text ("" when the feed has none).
    Q_PROPERTY(QString releaseNotes READ releaseNotes NOTIFY updateAvailable)
    Q_PROPERTY(DownloadState downloadState READ downloadState NOTIFY downloadStateChanged)
    // 0 to 1 while the size is known, -1 while it is not.
    Q_PROPERTY(double downloadProgress READ downloadProgress NOTIFY downloadProgressChanged)
    // Where the installer was saved (Saved only).
    Q_PROPERTY(QString savedPath READ savedPath NOTIFY downloadStateChanged)
    // Why the download failed (Failed only).
    Q_PROPERTY(QString failureText READ failureText NOTIFY downloadStateChanged)
public:
    enum DownloadState { Idle, Downloading, Saved, Failed };
    Q_ENUM(DownloadState)

    // The largest update feed read; a larger one is given up as a broken one is.
    static constexpr qint64 kMaxFeedBytes = 1024 * 1024;

    static Updater& instance();
    static Updater* create(QQmlEngine*, QJSEngine*);

    void setFeedUrl(const QUrl& url) { m_feedUrl = url; }
    QUrl feedUrl() const { return m_feedUrl; }
    // 0: no scheduled checks.
    void setScheduledCheckInterval(int seconds) { m_intervalSeconds = seconds; }
    int scheduledCheckInterval() const { return m_intervalSeconds; }
    // One background check: no window unless a newer version is offered.
    void checkForUpdatesInBackground();

    QString availableVersion() const { return m_availableVersion; }
    QUrl downloadUrl() const { return m_downloadUrl; }
    QString releaseNotes() const { return m_releaseNotes; }
    DownloadState downloadState() const { return m_state; }
    double downloadProgress() const { return m_progress; }
    QString savedPath() const { return m_savedPath; }
    QString failureText() const { return m_failureText; }

    static constexpr const char* kDownloadFailed =
        "The download failed. Check your connection and try again.";
    static constexpr const char* kNotAnInstaller =
        "The update is not an installer this system can run, so it was not downloaded.";
    static constexpr const char* kNotVerified =
        "The installer's signature could not be verified, so it was deleted and not opened.";

    // Fetches the offered installer (once at a time); see the class comment.
    Q_INVOKABLE void download();
    // Stops a running download; nothing is left in the folder.
    Q_INVOKABLE void cancelDownload();

    struct FeedItem {
        QString version;
        QUrl url;
        QString notes;          // the item's description as the feed gives it (often HTML)
        QByteArray edSignature; // the enclosure's sparkle:edSignature (base64); empty: none
    };
    // The newest item of an appcast feed; an empty version when there is none.
    static FeedItem newestItem(const QByteArray& xml);
    // Compares dotted versions numerically: negative, zero or positive.
    static int compareVersions(const QString& a, const QString& b);
    // Release notes as plain text: markup dropped, list items on lines of their own with a bullet.
    static QString plainNotes(const QString& notes);

signals:
    void updateAvailable();
    void checkFinished();
    void downloadStateChanged();
    void downloadProgressChanged();

private:
    // Whether the saved installer passes the signature check of the settings.
    bool verified(const QString& path) const;
    void fail(const QString& text);
    // Singletons are reached through instance() (and by views through create()).
    Updater() = default;
    void setState(DownloadState state);
    void setProgress(double progress);

    QUrl m_feedUrl;
    int m_intervalSeconds = 0;
    QString m_availableVersion;
    QUrl m_downloadUrl;
    QString m_releaseNotes;
    DownloadState m_state = Idle;
    double m_progress = -1;
    QString m_savedPath;
    QString m_failureText;
    QByteArray m_edSignature;
    QPointer<Download> m_download;
};

} // namespace qemi
