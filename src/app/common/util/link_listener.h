#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace qemi {

// Turns each incoming sign-in link ("qemi://token/" followed by the token and at most one
// trailing "/") into a stored session token followed by the LoginSuccess event. Other links are
// ignored and logged without their token. The launch link of the process is only logged.
class LinkListener : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kSignInPrefix = "qemi://token/";
    // Longer tokens are refused: the portal's are far shorter.
    static constexpr int kMaxTokenLength = 2048;

    // Where a link comes from: a page inside one of the program's web views, or outside (the
    // system browser through the operating system and the single-instance hand-off).
    enum class Source { Page, Browser };
    using Gate = std::function<bool(Source)>;

    explicit LinkListener(QObject* parent = nullptr);

    // The token a sign-in link carries: the text after "qemi://token/" without one trailing "/",
    // percent-decoded once. Nothing when the link is not a sign-in link, holds a "%" that does
    // not start an escape of two hex digits, or its token is empty, longer than kMaxTokenLength
    // or holds anything but visible ASCII (no space, CR, LF or other control character).
    static std::optional<QString> tokenFromLink(const QString& link);

    // A sign-in link is accepted only while the gate allows it for its source (by default,
    // always).
    void setGate(Gate gate) { m_gate = std::move(gate); }

    // Stores the link's token (unless one is stored) and then fires LoginSuccess. Returns
    // whether the link was taken. Throws when the token cannot be stored.
    bool handleIncomingLink(const QString& link, Source source = Source::Browser);

    // Logs the launch link, once per process.
    void handleInitialUri(const std::optional<QString>& link);
    static void resetInitialUriHandled();

signals:
    void linkIgnored(const QString& redactedLink);

private:
    Gate m_gate;
};

} // namespace qemi
