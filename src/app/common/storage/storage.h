#pragma once

#include "app/common/storage/token_backend.h"

#include <QString>
#include <memory>
#include <optional>

namespace qemi {

// The session token store: one key, user_token, whose value is the token exactly as received.
// saveValue writes only when no token is stored (an existing token stays and the call succeeds);
// clearStorage erases the whole store. The token lives in the system credential store and, where
// none is available, in a file that only the user can read. It never reaches a log.
class Storage {
public:
    // Chooses the backend (QEMI_TOKEN_STORE=file|keychain forces one) and reads the stored
    // token. Safe to call again; later calls keep the backend chosen first.
    static void init();
    // Installs a backend (tests). Resets what was read.
    static void useBackend(std::unique_ptr<TokenBackend> backend);

    // Throws std::runtime_error when the value cannot be written.
    static void saveValue(const QString& value);
    static std::optional<QString> getValue();
    static void clearStorage();

    static QString backendName();

private:
    static void ensure();
};

} // namespace qemi
