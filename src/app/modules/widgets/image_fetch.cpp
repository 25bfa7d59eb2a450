#include "app/modules/widgets/image_fetch.h"

#include "app/common/rest/guarded_get.h"
#include "app/common/util/image_decoding.h"
#include "app/modules/widgets/network_image.h"

#include <QCache>
#include <QHash>

namespace qemi {

namespace {

// A decoded picture and the bytes it came as.
struct Fetched {
    QImage image;
    QByteArray bytes;
};

// Fetched pictures, weighed in kilobytes: at most 64 MB of them.
QCache<QString, Fetched>& memory() {
    static QCache<QString, Fetched> cache(64 * 1024);
    return cache;
}

QHash<QString, ImageFetch*>& running() {
    static QHash<QString, ImageFetch*> fetches;
    return fetches;
}

} // namespace

QString ImageFetch::keyOf(const QUrl& url, const QVariantMap& headers) {
    QString key = url.toString(QUrl::FullyEncoded);
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
        key += QLatin1Char('\n') + it.key().toLower() + QLatin1Char(':') + it.value().toString();
    }
    return key;
}

std::optional<QImage> ImageFetch::cached(const QUrl& url, const QVariantMap& headers) {
    if (const Fetched* fetched = memory().object(keyOf(url, headers))) {
        return fetched->image;
    }
    return std::nullopt;
}

std::optional<QByteArray> ImageFetch::cachedBytes(const QUrl& url, const QVariantMap& headers) {
    if (const Fetched* fetched = memory().object(keyOf(url, headers))) {
        return fetched->bytes;
    }
    return std::nullopt;
}

void ImageFetch::clear() {
    memory().clear();
    // Fetches on their way are dropped: nothing they bring reaches a cache afterwards.
    const QList<ImageFetch*> fetches = running().values();
    running().clear();
    for (ImageFetch* fetch : fetches) {
        fetch->drop();
    }
}

void ImageFetch::drop() {
    if (m_get) {
        m_get->abort();
    }
    emit finished();
    deleteLater();
}

ImageFetch* ImageFetch::fetch(const QUrl& url, const QVariantMap& headers) {
    const QString key = keyOf(url, headers);
    if (ImageFetch* fetch = running().value(key)) {
        return fetch;
    }
    return new ImageFetch(key, url, headers);
}

ImageFetch::ImageFetch(QString key, const QUrl& url, const QVariantMap& headers)
    : m_key(std::move(key)) {
    running().insert(m_key, this);
    // Redirects are followed hop by hop, each with the headers that may go to its address.
    GuardedGet::Options options;
    options.headers = [headers](const QUrl& address) {
        GuardedGet::Headers list;
        const QVariantMap allowed = NetworkImage::headersFor(address, headers);
        for (auto it = allowed.cbegin(); it != allowed.cend(); ++it) {
            list.append({it.key().toUtf8(), it.value().toString().toUtf8()});
        }
        return list;
    };
    // Only pictures fetched without credentials reach the disk cache (it is keyed by address
    // alone); the others are kept in memory only.
    const bool withCredentials = !headers.isEmpty();
    options.cache = withCredentials ? QNetworkRequest::AlwaysNetwork : QNetworkRequest::PreferCache;
    options.saveToCache = !withCredentials;
    // An image larger than this is a broken answer, not a picture to decode.
    options.maxBytes = kMaxImageBytes;
    GuardedGet* get = GuardedGet::start(url, std::move(options), this);
    connect(get, &GuardedGet::progress, this, &ImageFetch::progress);
    m_get = get;
    connect(get, &GuardedGet::finished, this, [this, get]() {
        running().remove(m_key);
        QImage image;
        if (get->ok()) {
            image = decodeImage(get->body());
        }
        if (!image.isNull()) {
            m_image = image;
            m_bytes = get->body();
            const qsizetype kilobytes =
                std::max<qsizetype>(1, (image.sizeInBytes() + m_bytes.size()) / 1024);
            memory().insert(m_key, new Fetched{image, m_bytes}, kilobytes);
        }
        emit finished();
        deleteLater();
    });
}

ImageFetch::~ImageFetch() {
    if (running().value(m_key) == this) {
        running().remove(m_key);
    }
}

} // namespace qemi
