#pragma once

#include <QString>
#include <optional>

namespace qemi {

// Where the session token is kept on disk.
class TokenBackend {
public:
    virtual ~TokenBackend() = default;
    // The stored value, nothing when none is stored. Throws std::runtime_error when the store
    // cannot be read.
    virtual std::optional<QString> read() = 0;
    // Returns false when the value could not be written.
    virtual bool write(const QString& value) = 0;
    virtual bool erase() = 0;
    virtual QString name() const = 0;
};

} // namespace qemi
