#pragma once

#include <QString>
#include <optional>

namespace qemi {

class Validators {
public:
    // Nothing when text is a valid e-mail address, otherwise the message to show.
    static std::optional<QString> validateEmail(const QString& text);
};

} // namespace qemi
