#pragma once

#include "app/common/storage/token_backend.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QObject;

namespace qemi {

// The session token store: one key, user_token, whose value is the token exactly as received.
// saveValue writes only when no token is stored (an existing token stays and the call succeeds);
// clearStorage erases the whole store. The token lives in the system credential store and, only
// where the system has none, in a file that only the user can read. It never reaches a log.
//
// The stored token is read once, in the background (the credential store may first ask the user
// to unlock it); until then getValue() throws and whenLoaded() waits. Afterwards the value is
// held in memory: saveValue and clearStorage change it at once and write to the store behind it.
class Storage {
public:
    // Chooses the backend (QEMI_TOKEN_STORE=file|keychain forces one) and starts reading the
    // stored token. Safe to call again: later calls keep the backend and what was read.
    static void init();
    // Installs a backend (tests) and starts reading it. Resets what was read.
    static void useBackend(std::unique_ptr<TokenBackend> backend);

    // Whether the stored token has been read (or its reading failed).
    static bool isLoaded();
    // Runs fn once the stored token has been read: at once when it has, otherwise later, unless
    // context is destroyed first.
    static void whenLoaded(QObject* context, std::function<void()> fn);

    // Throws std::runtime_error before the store has been read, and when a store that answers at
    // once (the file) cannot be written. A store that answers later keeps the value for this run
    // at once and logs a failed write.
    static void saveValue(const QString& value);
    // Throws std::runtime_error while the store is being read and when it could not be read.
    static std::optional<QString> getValue();
    static void clearStorage();

    static QString backendName();

private:
    static void ensure();
};

} // namespace qemi
