#pragma once

#include <QString>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

namespace qemi {

// Takes every qemi: address a web page navigates to (a click or a scripted redirect) and hands
// it to the program's link stream, in process. The request itself fails as aborted, so the page
// that opened the link stays where it is. One handler serves every web profile of the process.
class QemiSchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    static constexpr const char* kScheme = "qemi";

    static QemiSchemeHandler& instance();

    // The link as the page wrote it: the engine escapes characters such as "|" in the address
    // it reports, and a token must reach the store as the portal minted it.
    static QString linkText(const QUrl& url);

    void requestStarted(QWebEngineUrlRequestJob* job) override;

signals:
    void linkOpened(const QString& link);

private:
    QemiSchemeHandler() = default;
};

} // namespace qemi
