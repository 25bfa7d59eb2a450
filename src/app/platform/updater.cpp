#include "app/platform/updater.h"

#include "app/common/rest/guarded_get.h"
#include "app/common/util/utils.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QQmlEngine>
#include <QVersionNumber>
#include <QXmlStreamReader>

Q_LOGGING_CATEGORY(lcUpdater, "qemi.updater")

namespace qemi {

Updater& Updater::instance() {
    static Updater* updater = new Updater;
    return *updater;
}

Updater* Updater::create(QQmlEngine*, QJSEngine*) {
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

int Updater::compareVersions(const QString& a, const QString& b) {
    return QVersionNumber::compare(QVersionNumber::fromString(a).normalized(),
                                   QVersionNumber::fromString(b).normalized());
}

Updater::FeedItem Updater::newestItem(const QByteArray& xml) {
    FeedItem newest;
    QXmlStreamReader reader(xml);
    FeedItem current;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            if (reader.name() == QLatin1String("item")) {
                current = {};
            } else if (reader.name() == QLatin1String("enclosure")) {
                const auto attrs = reader.attributes();
                for (const auto& attr : attrs) {
                    if (attr.name() == QLatin1String("version") && current.version.isEmpty()) {
                        current.version = attr.value().toString();
                    }
                }
                current.url = QUrl(attrs.value(QLatin1String("url")).toString());
            } else if (reader.name() == QLatin1String("version")) {
                current.version = reader.readElementText().trimmed();
            }
        } else if (reader.isEndElement() && reader.name() == QLatin1String("item")) {
            if (!current.version.isEmpty() &&
                (newest.version.isEmpty() ||
                 compareVersions(current.version, newest.version) > 0)) {
                newest = current;
            }
        }
    }
    if (reader.hasError()) {
        qCDebug(lcUpdater) << "update feed unreadable:" << reader.errorString();
        return {};
    }
    return newest;
}

void Updater::checkForUpdatesInBackground() {
    if (!m_feedUrl.isValid() || m_feedUrl.isEmpty()) {
        return;
    }
    QString why;
    if (!GuardedGet::allows(m_feedUrl, false, &why)) {
        qCWarning(lcUpdater).noquote() << "update feed not fetched:" << why;
        QMetaObject::invokeMethod(this, &Updater::checkFinished, Qt::QueuedConnection);
        return;
    }
    // The feed goes through the request policy: https (or a loopback host), every redirect
    // checked; no credentials.
    GuardedGet* get = GuardedGet::start(m_feedUrl, {}, this);
    connect(get, &GuardedGet::finished, this, [this, get]() {
        if (!get->ok()) {
            qCDebug(lcUpdater) << "update check failed:" << get->status() << get->errorText();
            emit checkFinished();
            return;
        }
        const FeedItem item = newestItem(get->body());
        if (!item.version.isEmpty() &&
            compareVersions(item.version, QCoreApplication::applicationVersion()) > 0) {
            QString refusal;
            if (GuardedGet::allows(item.url, false, &refusal)) {
                m_availableVersion = item.version;
                m_downloadUrl = item.url;
                emit updateAvailable();
            } else {
                qCWarning(lcUpdater).noquote()
                    << "the update feed offers a download that is not opened:" << refusal;
            }
        }
        emit checkFinished();
    });
}

void Updater::openDownload() {
    if (GuardedGet::allows(m_downloadUrl, false)) {
        Utils::openDeviceBrowser(m_downloadUrl);
    }
}

} // namespace qemi
