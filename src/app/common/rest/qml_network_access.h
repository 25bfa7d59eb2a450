#pragma once

#include <QNetworkAccessManager>
#include <QQmlAbstractUrlInterceptor>
#include <QQmlNetworkAccessManagerFactory>

class QQmlEngine;

namespace qemi {

// The network access of QML itself: images that Qt Quick loads on its own (an <img> in the
// portal's rich text, an Image with a web address) and nothing else. Every request, and every
// redirect on its way, passes the request policy (https, or plain http to a loopback host;
// never from https down to http); none carries a cookie or a credential; an answer past
// kMaxBytes is given up. Anything else fails without leaving the machine.
class QmlNetworkAccess : public QNetworkAccessManager {
    Q_OBJECT
public:
    static constexpr qint64 kMaxBytes = 20 * 1024 * 1024;

    explicit QmlNetworkAccess(QObject* parent = nullptr);

    // Makes every QML network manager of engine one of these, and keeps engine's URLs from
    // naming a file on another host (file://host/share/..., a network share).
    static void install(QQmlEngine* engine);

protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request,
                                 QIODevice* outgoingData) override;
};

class QmlNetworkAccessFactory : public QQmlNetworkAccessManagerFactory {
public:
    QNetworkAccessManager* create(QObject* parent) override;
};

// Drops file: URLs with a host: QML would open them as network shares.
class RemoteFileUrlInterceptor : public QQmlAbstractUrlInterceptor {
public:
    QUrl intercept(const QUrl& url, DataType type) override;
};

} // namespace qemi
