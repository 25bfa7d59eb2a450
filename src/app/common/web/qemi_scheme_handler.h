#pragma once

#include <QString>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

namespace qemi {

// Takes every qemi: address a web page navigates to (a click or a scripted redirect) and hands
// it to the program's link stream, in process, when a page of the portal's own origin opened it
// (the sign-in page the view opened); one that another page (another site, a pop-up of another
// site, an address typed into the view) opens is refused and logged without its token. The
// request itself fails as aborted, so the page that opened the link stays where it is. One
// handler serves every web profile of the process.
class QemiSchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    static constexpr const char* kScheme = "qemi";

    static QemiSchemeHandler& instance();

    // The link as the engine reports it, still percent-encoded ("|" arrives as "%7C"): the link
    // stream decodes it once, as it does a link handed over from the system browser.
    static QString linkText(const QUrl& url);

    void requestStarted(QWebEngineUrlRequestJob* job) override;

    // A link that the handler of the sign-in page's own process took (it checked there that a
    // page of the portal's own origin opened it): it goes on as one taken here does.
    void takeFromPageProcess(const QString& link);

signals:
    void linkOpened(const QString& link);
    // A link that a page of another origin opened, without its token.
    void linkRefused(const QString& redactedLink);

private:
    QemiSchemeHandler() = default;
};

} // namespace qemi
