#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace qemi {

// Turns each incoming sign-in link ("qemi://token/" followed by the token and at most one
// trailing "/") into a stored session token followed by the LoginSuccess event. Other links are
// ignored. The launch link of the process is only logged.
class LinkListener : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kSignInPrefix = "qemi://token/";

    using Gate = std::function<bool()>;

    explicit LinkListener(QObject* parent = nullptr);

    // The token a sign-in link carries, or nothing when the link is not a sign-in link with a
    // non-empty token.
    static std::optional<QString> tokenFromLink(const QString& link);

    // A sign-in link is accepted only while the gate allows it (by default, always).
    void setGate(Gate gate) { m_gate = std::move(gate); }

    // Stores the link's token (unless one is stored) and then fires LoginSuccess. Returns
    // whether the link was taken. Throws when the token cannot be stored.
    bool handleIncomingLink(const QString& link);

    // Logs the launch link, once per process.
    void handleInitialUri(const std::optional<QString>& link);
    static void resetInitialUriHandled();

signals:
    void linkIgnored(const QString& redactedLink);

private:
    Gate m_gate;
};

} // namespace qemi
