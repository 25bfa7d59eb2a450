#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>
#include <optional>

namespace qemi {

class GuardedGet;

// One network fetch per picture: every image that shows the same address (with the same
// headers) at the same time shares one request, and a decoded picture stays in memory until the
// session ends (with the bytes it was decoded from), so a page that is built again, a second avatar
// or the next profile load asks the network nothing. Failures are not kept: the next image tries
// again.
class ImageFetch : public QObject {
    Q_OBJECT
public:
    // The running fetch of url with these headers, or a new one. It finishes later on the event
    // loop, emits finished() once and then deletes itself.
    static ImageFetch* fetch(const QUrl& url, const QVariantMap& headers);
    // The picture already fetched for url with these headers.
    static std::optional<QImage> cached(const QUrl& url, const QVariantMap& headers);
    // The bytes the portal served for that picture, as they came (a file saved from a picture
    // shown is the one the portal sent, not one encoded again).
    static std::optional<QByteArray> cachedBytes(const QUrl& url, const QVariantMap& headers);
    // Forgets every picture and drops the fetches on their way (the session's end): their
    // images see them fail, and nothing they bring reaches a cache.
    static void clear();

    // The largest picture read; a larger answer fails as a broken one does.
    static constexpr qint64 kMaxImageBytes = 20 * 1024 * 1024;

    bool ok() const { return !m_image.isNull(); }
    QImage image() const { return m_image; }
    // The answer's body, when it was a picture.
    QByteArray bytes() const { return m_bytes; }

signals:
    void progress(qint64 received, qint64 total);
    void finished();

private:
    ImageFetch(QString key, const QUrl& url, const QVariantMap& headers);
    ~ImageFetch() override;
    static QString keyOf(const QUrl& url, const QVariantMap& headers);
    void drop();

    QString m_key;
    QPointer<GuardedGet> m_get;
    QImage m_image;
    QByteArray m_bytes;
};

} // namespace qemi
