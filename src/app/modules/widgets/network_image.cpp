#include "app/modules/widgets/network_image.h"

#include "app/common/rest/network_access.h"
#include "app/common/util/app_settings.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QPainter>

namespace qemi {

NetworkImage::NetworkImage(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(false);
    setSmooth(false);
}

void NetworkImage::clearCache() {
    if (QNetworkDiskCache* cache = NetworkAccess::imageCache()) {
        cache->clear();
    }
}

NetworkImage::~NetworkImage() {
    if (m_reply) {
        m_reply->abort();
    }
}

void NetworkImage::setSource(const QUrl& url) {
    if (url == m_source) {
        return;
    }
    m_source = url;
    emit sourceChanged();
    load();
}

void NetworkImage::setHeaders(const QVariantMap& headers) {
    if (headers == m_headers) {
        return;
    }
    m_headers = headers;
    emit headersChanged();
    if (m_status != Ready) {
        load();
    }
}

void NetworkImage::setContain(bool contain) {
    if (contain == m_contain) {
        return;
    }
    m_contain = contain;
    emit containChanged();
    update();
}

void NetworkImage::setStatus(Status s) {
    if (s == m_status) {
        return;
    }
    m_status = s;
    emit statusChanged();
}

QVariantMap NetworkImage::headersFor(const QUrl& url, const QVariantMap& headers) {
    const QUrl portal(AppSettings::instance().portalUrl());
    const bool sameOrigin = url.scheme() == portal.scheme() && url.host() == portal.host() &&
                            url.port(url.scheme() == QLatin1String("https") ? 443 : 80) ==
                                portal.port(portal.scheme() == QLatin1String("https") ? 443 : 80);
    const bool secure = url.scheme() == QLatin1String("https") ||
                        QHostAddress(url.host()).isLoopback() ||
                        url.host() == QLatin1String("localhost");
    QVariantMap result;
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
        const QString name = it.key().toLower();
        const bool credential =
            name == QLatin1String("authorization") || name == QLatin1String("hardware-id");
        if (credential && !(sameOrigin && secure)) {
            continue;
        }
        result.insert(it.key(), it.value());
    }
    return result;
}

void NetworkImage::load() {
    if (m_reply) {
        m_reply->abort();
    }
    m_image = QImage();
    m_received = 0;
    m_total = -1;
    emit progressChanged();
    update();
    if (!m_source.isValid() || m_source.isEmpty()) {
        setStatus(Null);
        return;
    }
    if (m_source.isLocalFile() || m_source.scheme() == QLatin1String("qrc")) {
        const QString path =
            m_source.isLocalFile() ? m_source.toLocalFile() : QLatin1Char(':') + m_source.path();
        m_image = QImage(path);
        setStatus(m_image.isNull() ? Error : Ready);
        update();
        return;
    }
    QNetworkRequest request(m_source);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    const QVariantMap headers = headersFor(m_source, m_headers);
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
        request.setRawHeader(it.key().toUtf8(), it.value().toString().toUtf8());
    }
    setStatus(Loading);
    QNetworkReply* reply = NetworkAccess::manager().get(request);
    m_reply = reply;
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64 r, qint64 t) {
        if (reply != m_reply) {
            return;
        }
        m_received = r;
        m_total = t;
        emit progressChanged();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply]() {
        reply->deleteLater();
        if (reply != m_reply) {
            return;
        }
        m_reply = nullptr;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError ||
            (status && (status < 200 || status > 299))) {
            setStatus(Error);
            return;
        }
        QImage image;
        if (!image.loadFromData(reply->readAll())) {
            setStatus(Error);
            return;
        }
        m_image = image;
        setStatus(Ready);
        update();
    });
}

void NetworkImage::paint(QPainter* painter) {
    if (m_image.isNull() || width() <= 0 || height() <= 0) {
        return;
    }
    const QSizeF box(width(), height());
    QSizeF size = m_image.size();
    size.scale(box, m_contain ? Qt::KeepAspectRatio : Qt::KeepAspectRatioByExpanding);
    const QRectF target((box.width() - size.width()) / 2, (box.height() - size.height()) / 2,
                        size.width(), size.height());
    painter->setClipRect(QRectF(QPointF(0, 0), box));
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->drawImage(target, m_image);
}

} // namespace qemi
