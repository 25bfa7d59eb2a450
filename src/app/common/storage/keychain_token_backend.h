#pragma once

#include "app/common/storage/token_backend.h"

namespace qemi {

// Keeps the token in the system credential store (QtKeychain).
class KeychainTokenBackend final : public TokenBackend {
public:
    explicit KeychainTokenBackend(QString service = QStringLiteral("qemi"));

    std::optional<QString> read() override;
    bool write(const QString& value) override;
    bool erase() override;
    QString name() const override { return QStringLiteral("keychain"); }

    // Whether a credential store can be reached in this session at all.
    static bool plausible();

private:
    QString m_service;
};

} // namespace qemi
