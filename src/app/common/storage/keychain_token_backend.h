#pragma once

#include "app/common/storage/token_backend.h"

class QDBusConnection;

namespace qemi {

// Keeps the token in the system credential store (QtKeychain). Its jobs run in the background:
// a store that first asks the user to unlock it answers when the user has answered.
class KeychainTokenBackend final : public TokenBackend {
public:
    explicit KeychainTokenBackend(QString service = QStringLiteral("qemi"));

    void read(ReadDone done) override;
    void write(const QString& value, Done done) override;
    void erase(Done done) override;
    QString name() const override { return QStringLiteral("keychain"); }

    // Whether this session has a credential store at all (on Linux: a secret service or a wallet
    // on the session bus, running or startable). Only without one does the token go to a file.
    static bool available();
#if !defined(Q_OS_WIN) && !defined(Q_OS_MACOS)
    // The same question asked of a given bus.
    static bool availableOn(const QDBusConnection& bus);
#endif

private:
    QString m_service;
};

} // namespace qemi
