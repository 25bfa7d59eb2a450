#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkRequest>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QUrl>
#include <functional>

class QNetworkReply;

namespace qemi {

// A GET outside the API client (network images, the update feed, the look-up of a media address)
// on the shared manager. Redirects are followed here, never by the manager: every address on the
// way must pass RequestPolicy (https, or plain http to a loopback host; never from https down to
// http), and the headers of each hop are chosen for that hop's own address, so a credential set
// for the portal never follows a redirect to another origin.
class GuardedGet : public QObject {
    Q_OBJECT
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;
    // The headers to send to an address (called once per hop).
    using HeadersFor = std::function<Headers(const QUrl&)>;

    static constexpr int kMaxRedirects = 5;
    static constexpr qint64 kDefaultMaxBytes = 20 * 1024 * 1024;

    struct Options {
        HeadersFor headers;
        QNetworkRequest::CacheLoadControl cache = QNetworkRequest::AlwaysNetwork;
        bool saveToCache = false;
        // Plain http to a host that is not loopback is also fetched (never with credentials:
        // headersFor decides). Only for public content such as images named by the portal.
        bool allowPlainHttp = false;
        // Finish as soon as the answer's head has arrived (status and final address known); the
        // body is not read.
        bool headOnly = false;
        // The most bytes of body read before the answer is given up as TooLarge (announced by
        // its Content-Length or counted as it arrives). Not applied to a streamed body.
        qint64 maxBytes = kDefaultMaxBytes;
        // The body is handed over as it arrives (headReady(), then bodyAvailable() and read())
        // instead of being kept; the network reads ahead only as far as the caller takes.
        bool stream = false;
    };

    enum class Error {
        None,
        Refused,   // an address on the way failed the policy: nothing was sent to it
        Transport, // no answer (connection, TLS, time-out), or an answer broken off
        Cancelled,
        TooLarge, // the body passed Options::maxBytes: the answer was given up
    };

    // Starts at once; finished() comes later on the event loop. Deletes itself after finished().
    static GuardedGet* start(const QUrl& url, Options options, QObject* context = nullptr);

    // Whether an address may be fetched at all under options (scheme and host).
    static bool allows(const QUrl& url, bool allowPlainHttp, QString* why = nullptr);

    ~GuardedGet() override;
    // Stops at once; finished() does not come.
    void abort();

    // After finished(): the address that answered, its status (0 without an answer) and body.
    QUrl url() const { return m_url; }
    int status() const { return m_status; }
    QByteArray body() const { return m_body; }
    Error error() const { return m_error; }
    QString errorText() const { return m_errorText; }
    bool ok() const { return m_error == Error::None && m_status >= 200 && m_status <= 299; }

    // A streamed answer: after headReady(), a header of the final answer (empty when absent),
    // and the body bytes that have arrived and not been read yet.
    QByteArray header(const QByteArray& name) const;
    qint64 bytesAvailable() const;
    QByteArray read(qint64 maxBytes);

signals:
    void progress(qint64 received, qint64 total);
    // A streamed answer: the final answer's head has arrived (status(), url() and header()).
    void headReady();
    // A streamed answer: more of the body can be read.
    void bodyAvailable();
    void finished();

private:
    GuardedGet(Options options, QObject* context);
    void send(const QUrl& url);
    void onHead(QNetworkReply* reply);
    void onData(QNetworkReply* reply);
    void giveUpTooLarge(QNetworkReply* reply);
    void onFinished(QNetworkReply* reply);
    void fail(Error error, const QString& text);
    void complete();

    Options m_options;
    QPointer<QNetworkReply> m_reply;
    QUrl m_url;
    int m_redirects = 0;
    int m_status = 0;
    QByteArray m_body;
    QList<QPair<QByteArray, QByteArray>> m_headers;
    bool m_headSeen = false;
    Error m_error = Error::None;
    QString m_errorText;
    bool m_done = false;
};

} // namespace qemi
