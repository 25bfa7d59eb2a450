#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace qemi {

// Where the session token is kept on disk. Every operation reports through its callback, which
// may run before the call returns (a file) or later from the event loop (the credential store,
// which may first ask the user to unlock it); nothing waits in a nested event loop.
class TokenBackend {
public:
    struct ReadResult {
        std::optional<QString> value; // nothing when none is stored
        QString error;                // not empty when the store could not be read
    };
    using ReadDone = std::function<void(const ReadResult&)>;
    using Done = std::function<void(bool ok)>;

    virtual ~TokenBackend() = default;
    virtual void read(ReadDone done) = 0;
    virtual void write(const QString& value, Done done) = 0;
    virtual void erase(Done done) = 0;
    virtual QString name() const = 0;
};

} // namespace qemi
