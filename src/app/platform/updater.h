#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <qqmlintegration.h>

class QQmlEngine;
class QJSEngine;

namespace qemi {

// Reads the portal's appcast feed. The program asks for one check in the background at start
// and no periodic checks; a dialog shows only when the feed offers a newer version. The feed and
// the download it offers go through the request policy: https, or plain http to a loopback host
// only; a download at any other address is not offered.
class Updater : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString availableVersion READ availableVersion NOTIFY updateAvailable)
    Q_PROPERTY(QUrl downloadUrl READ downloadUrl NOTIFY updateAvailable)
public:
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
    // Opens the offered download in the system browser.
    Q_INVOKABLE void openDownload();

    struct FeedItem {
        QString version;
        QUrl url;
    };
    // The newest item of an appcast feed; an empty version when there is none.
    static FeedItem newestItem(const QByteArray& xml);
    // Compares dotted versions numerically: negative, zero or positive.
    static int compareVersions(const QString& a, const QString& b);

signals:
    void updateAvailable();
    void checkFinished();

private:
    // Singletons are reached through instance() (and by views through create()).
    Updater() = default;
    QUrl m_feedUrl;
    int m_intervalSeconds = 0;
    QString m_availableVersion;
    QUrl m_downloadUrl;
};

} // namespace qemi
