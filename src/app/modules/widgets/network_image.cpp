#include "app/modules/widgets/network_image.h"

#include "app/common/rest/network_access.h"
#include "app/common/rest/request_policy.h"
#include "app/common/rest/rest_logging.h"
#include "app/modules/widgets/image_fetch.h"
#include "app/platform/file_picker.h"

#include <QNetworkDiskCache>
#include <QPainter>

namespace qemi {

NetworkImage::NetworkImage(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(false);
    setSmooth(false);
}

void NetworkImage::clearCache() {
    ImageFetch::clear();
    if (QNetworkDiskCache* cache = NetworkAccess::imageCache()) {
        cache->clear();
    }
}

// A fetch that is running goes on for the other images that wait for it, and for the cache.
NetworkImage::~NetworkImage() = default;

void NetworkImage::setSource(const QUrl& url) {
    if (url == m_source) {
        return;
    }
    m_source = url;
    emit sourceChanged();
    if (isComponentComplete()) {
        load();
    }
}

void NetworkImage::setHeaders(const QVariantMap& headers) {
    if (headers == m_headers) {
        return;
    }
    m_headers = headers;
    emit headersChanged();
    if (m_status != Ready && isComponentComplete()) {
        load();
    }
}

void NetworkImage::componentComplete() {
    QQuickPaintedItem::componentComplete();
    load();
}

void NetworkImage::setContain(bool contain) {
    if (contain == m_contain) {
        return;
    }
    m_contain = contain;
    emit containChanged();
    update();
}

void NetworkImage::setHorizontalAlignment(int alignment) {
    if (alignment == m_alignment) {
        return;
    }
    m_alignment = alignment;
    emit horizontalAlignmentChanged();
    update();
}

void NetworkImage::setRound(bool round) {
    if (round == m_round) {
        return;
    }
    m_round = round;
    emit roundChanged();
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
    const bool credentials = RequestPolicy::check(url) == RequestPolicy::Verdict::WithCredentials;
    QVariantMap result;
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
        const QString name = it.key().toLower();
        const bool credential =
            name == QLatin1String("authorization") || name == QLatin1String("hardware-id");
        if (credential && !credentials) {
            continue;
        }
        result.insert(it.key(), it.value());
    }
    return result;
}

void NetworkImage::load() {
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply = nullptr;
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
        // A local file only when the student chose it: an address from the portal's data that
        // names a file (a network share on Windows, which would be handed the student's
        // password hash) is never opened.
        if (m_source.isLocalFile() &&
            (!m_source.host().isEmpty() || !FilePicker::instance().wasChosen(path))) {
            qCWarning(lcNet).noquote() << "a file the student did not choose is not shown";
            setStatus(Error);
            return;
        }
        m_image = QImage(path);
        setStatus(m_image.isNull() ? Error : Ready);
        update();
        return;
    }
    // One fetch per address: a picture already fetched, or on its way for another image, is
    // shared.
    if (const std::optional<QImage> cached = ImageFetch::cached(m_source, m_headers)) {
        m_image = *cached;
        setStatus(Ready);
        update();
        return;
    }
    setStatus(Loading);
    ImageFetch* fetch = ImageFetch::fetch(m_source, m_headers);
    m_reply = fetch;
    connect(fetch, &ImageFetch::progress, this, [this](qint64 r, qint64 t) {
        m_received = r;
        m_total = t;
        emit progressChanged();
    });
    connect(fetch, &ImageFetch::finished, this, [this, fetch]() {
        m_reply = nullptr;
        if (!fetch->ok()) {
            setStatus(Error);
            return;
        }
        m_image = fetch->image();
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
    qreal x = (box.width() - size.width()) / 2;
    if (m_alignment & Qt::AlignLeft) {
        x = 0;
    } else if (m_alignment & Qt::AlignRight) {
        x = box.width() - size.width();
    }
    const QRectF target(x, (box.height() - size.height()) / 2, size.width(), size.height());
    if (m_round) {
        // The picture as the brush of a smooth circle.
        QBrush brush(m_image);
        QTransform transform;
        transform.translate(target.x(), target.y());
        transform.scale(target.width() / m_image.width(), target.height() / m_image.height());
        brush.setTransform(transform);
        painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        painter->setPen(Qt::NoPen);
        painter->setBrush(brush);
        painter->drawEllipse(QRectF(QPointF(0, 0), box));
        return;
    }
    painter->setClipRect(QRectF(QPointF(0, 0), box));
    // Scaled pictures are filtered: unfiltered, a picture drawn at another size (a thumbnail on
    // a screen scaled 2x) turns blocky. The item repaints only when its picture or size changes.
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->drawImage(target, m_image);
}

} // namespace qemi
