#include "app/common/storage/storage.h"

#include "app/common/storage/file_token_backend.h"
#include "app/common/storage/keychain_token_backend.h"
#include "app/common/storage/storage_logging.h"

#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <memory>
#include <stdexcept>
#include <utility>

namespace qemi {
namespace {

struct Waiter {
    QPointer<QObject> context;
    std::function<void()> fn;
};

struct State {
    std::unique_ptr<TokenBackend> backend;
    std::optional<QString> value;
    QString readError;
    bool loading = false;
    bool loaded = false;
    // Answers of a backend replaced meanwhile are dropped.
    quint64 generation = 0;
    QList<Waiter> waiters;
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
    // Only a system without a credential store keeps the token in a file: a store that is slow
    // to unlock or fails to read is waited for or reported, never silently replaced.
    if (forced == QLatin1String("keychain") || KeychainTokenBackend::available()) {
        return std::make_unique<KeychainTokenBackend>();
    }
    qCDebug(lcStorage) << "no credential store in this session; the token is kept in a file "
                          "readable only by this user";
    return std::make_unique<FileTokenBackend>(FileTokenBackend::defaultPath());
}

// The stored token is known (or its reading failed): whoever waited for it goes on.
void finishLoading(const std::optional<QString>& value, const QString& error) {
    State& s = state();
    s.loading = false;
    s.loaded = true;
    s.value = value;
    s.readError = error;
    const QList<Waiter> waiters = std::exchange(s.waiters, {});
    for (const Waiter& w : waiters) {
        if (w.context) {
            w.fn();
        }
    }
}

void startReading() {
    State& s = state();
    s.loading = true;
    s.loaded = false;
    s.value.reset();
    s.readError.clear();
    const quint64 generation = ++s.generation;
    s.backend->read([generation](const TokenBackend::ReadResult& result) {
        if (generation != state().generation) {
            return;
        }
        if (!result.error.isEmpty()) {
            qCWarning(lcStorage).noquote() << "the token store cannot be read:" << result.error;
        }
        finishLoading(result.value, result.error);
    });
}

} // namespace

void Storage::init() {
    State& s = state();
    if (!s.backend) {
        s.backend = chooseBackend();
    }
    if (!s.loaded && !s.loading) {
        startReading();
    }
}

void Storage::useBackend(std::unique_ptr<TokenBackend> backend) {
    State& s = state();
    s.backend = std::move(backend);
    ++s.generation;
    s.loading = false;
    s.loaded = false;
    s.value.reset();
    s.readError.clear();
    if (s.backend) {
        startReading();
    }
}

bool Storage::isLoaded() {
    return state().loaded;
}

void Storage::whenLoaded(QObject* context, std::function<void()> fn) {
    ensure();
    if (state().loaded) {
        fn();
        return;
    }
    state().waiters.append({context, std::move(fn)});
}

void Storage::ensure() {
    if (!state().backend) {
        init();
    }
}

void Storage::saveValue(const QString& value) {
    (void)getValue(); // read first: an existing token stays
    State& s = state();
    if (s.value) {
        return;
    }
    // Whether the store answered before write() returned (the file), and how.
    struct Answer {
        bool returned = false;
        std::optional<bool> ok;
    };
    auto answer = std::make_shared<Answer>();
    s.backend->write(value, [answer](bool ok) {
        if (!answer->returned) {
            answer->ok = ok;
        } else if (!ok) {
            qCWarning(lcStorage) << "the session token could not be stored; it holds until the "
                                    "program ends";
        }
    });
    answer->returned = true;
    if (answer->ok == false) {
        throw std::runtime_error("the session token could not be stored");
    }
    s.value = value;
}

std::optional<QString> Storage::getValue() {
    ensure();
    const State& s = state();
    if (!s.loaded) {
        throw std::runtime_error("the token store is still being read");
    }
    if (!s.readError.isEmpty()) {
        throw std::runtime_error(s.readError.toStdString());
    }
    return s.value;
}

void Storage::clearStorage() {
    ensure();
    State& s = state();
    if (!s.loaded) {
        // Whatever the read brings is no longer wanted: the store is empty from now on.
        ++s.generation;
    }
    finishLoading(std::nullopt, {});
    s.backend->erase([](bool ok) {
        if (!ok) {
            qCWarning(lcStorage) << "the stored session token could not be erased";
        }
    });
}

QString Storage::backendName() {
    ensure();
    return state().backend->name();
}

} // namespace qemi
