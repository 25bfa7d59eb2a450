#include "app/common/storage/storage.h"

#include "app/common/storage/file_token_backend.h"
#include "app/common/storage/keychain_token_backend.h"

#include <QLoggingCategory>
#include <stdexcept>

Q_LOGGING_CATEGORY(lcStorage, "qemi.storage")

namespace qemi {
namespace {

struct State {
    std::unique_ptr<TokenBackend> backend;
    std::optional<QString> value;
    bool loaded = false;
};

State& state() {
    static State s;
    return s;
}

std::unique_ptr<TokenBackend> chooseBackend() {
    const QString forced = qEnvironmentVariable("QEMI_TOKEN_STORE");
    if (forced == QLatin1String("file")) {
        return std::make_unique<FileTokenBackend>(FileTokenBackend::defaultPath());
    }
    if (forced == QLatin1String("keychain") || KeychainTokenBackend::plausible()) {
        auto keychain = std::make_unique<KeychainTokenBackend>();
        try {
            keychain->read();
            return keychain;
        } catch (const std::exception& e) {
            qCDebug(lcStorage) << "credential store unavailable (" << e.what()
                               << "); the token is kept in a file readable only by this user";
        }
    } else {
        qCDebug(lcStorage) << "no credential store in this session; the token is kept in a file "
                              "readable only by this user";
    }
    return std::make_unique<FileTokenBackend>(FileTokenBackend::defaultPath());
}

} // namespace

void Storage::init() {
    State& s = state();
    if (!s.backend) {
        s.backend = chooseBackend();
    }
    s.value = s.backend->read();
    s.loaded = true;
}

void Storage::useBackend(std::unique_ptr<TokenBackend> backend) {
    State& s = state();
    s.backend = std::move(backend);
    s.value.reset();
    s.loaded = false;
}

void Storage::ensure() {
    if (!state().loaded) {
        init();
    }
}

void Storage::saveValue(const QString& value) {
    ensure();
    State& s = state();
    if (s.value) {
        return;
    }
    if (!s.backend->write(value)) {
        throw std::runtime_error("the session token could not be stored");
    }
    s.value = value;
}

std::optional<QString> Storage::getValue() {
    ensure();
    return state().value;
}

void Storage::clearStorage() {
    ensure();
    State& s = state();
    s.value.reset();
    if (!s.backend->erase()) {
        qCWarning(lcStorage) << "the stored session token could not be erased";
    }
}

QString Storage::backendName() {
    ensure();
    return state().backend->name();
}

} // namespace qemi
