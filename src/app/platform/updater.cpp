#include "app/platform/updater.h"

#include "app/common/rest/network_access.h"
#include "app/common/util/utils.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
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
    if (!m_feedUrl.isValid()) {
        return;
    }
    QNetworkRequest request(m_feedUrl);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    QNetworkReply* reply = NetworkAccess::manager().get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply]() {
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError) {
            qCDebug(lcUpdater) << "update check failed:" << reply->errorString();
            emit checkFinished();
            return;
        }
        const FeedItem item = newestItem(reply->readAll());
        if (!item.version.isEmpty() &&
            compareVersions(item.version, QCoreApplication::applicationVersion()) > 0) {
            m_availableVersion = item.version;
            m_downloadUrl = item.url;
            emit updateAvailable();
        }
        emit checkFinished();
    });
}

void Updater::openDownload() {
    Utils::openDeviceBrowser(m_downloadUrl);
}

} // namespace qemi
