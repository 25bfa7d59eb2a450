#pragma once

#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QUrl>
#include <QVariantMap>
#include <qqmlintegration.h>

namespace qemi {

class ImageFetch;

// An image loaded through the shared network manager and its persistent cache, sending request
// headers (which QML's Image cannot). Reports progress and failure for the views around it.
class NetworkImage : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QVariantMap headers READ headers WRITE setHeaders NOTIFY headersChanged)
    Q_PROPERTY(bool contain READ contain WRITE setContain NOTIFY containChanged)
    // Where a contained image sits across its box: Qt.AlignLeft, Qt.AlignRight or centred.
    Q_PROPERTY(int horizontalAlignment READ horizontalAlignment WRITE setHorizontalAlignment NOTIFY
                   horizontalAlignmentChanged)
    // Drawn inside the circle (ellipse) of its box.
    Q_PROPERTY(bool round READ round WRITE setRound NOTIFY roundChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(qint64 bytesReceived READ bytesReceived NOTIFY progressChanged)
    Q_PROPERTY(double bytesTotal READ bytesTotalValue NOTIFY progressChanged)
public:
    enum Status { Null, Loading, Ready, Error };
    Q_ENUM(Status)

    explicit NetworkImage(QQuickItem* parent = nullptr);
    ~NetworkImage() override;

    QUrl source() const { return m_source; }
    void setSource(const QUrl& url);
    QVariantMap headers() const { return m_headers; }
    void setHeaders(const QVariantMap& headers);
    bool contain() const { return m_contain; }
    void setContain(bool contain);
    int horizontalAlignment() const { return m_alignment; }
    void setHorizontalAlignment(int alignment);
    bool round() const { return m_round; }
    void setRound(bool round);
    Status status() const { return m_status; }
    qint64 bytesReceived() const { return m_received; }
    qint64 bytesTotal() const { return m_total; }
    double bytesTotalValue() const { return static_cast<double>(m_total); }

    void paint(QPainter* painter) override;
    // Built from QML: the first fetch waits until every property is set, so that it never goes
    // out with an address and without the headers that belong to it.
    void componentComplete() override;

    // The headers that may go to url: credentials (Authorization, Hardware-Id) only to the
    // portal's own origin, and only over https or to a loopback host (RequestPolicy). A redirect
    // is followed hop by hop, each hop with the headers chosen for it.
    static QVariantMap headersFor(const QUrl& url, const QVariantMap& headers);

    // Empties the image cache on disk (the session's end: the next student sees nothing of the
    // last one's pictures).
    static void clearCache();

signals:
    void sourceChanged();
    void headersChanged();
    void containChanged();
    void roundChanged();
    void horizontalAlignmentChanged();
    void statusChanged();
    void progressChanged();

private:
    void load();
    void setStatus(Status s);

    QUrl m_source;
    QVariantMap m_headers;
    bool m_contain = false;
    bool m_round = false;
    int m_alignment = Qt::AlignHCenter;
    Status m_status = Null;
    qint64 m_received = 0;
    qint64 m_total = -1;
    QImage m_image;
    QPointer<ImageFetch> m_reply;
};

} // namespace qemi
