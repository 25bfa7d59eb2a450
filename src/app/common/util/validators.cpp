#include "app/common/util/validators.h"

#include <QRegularExpression>

namespace qemi {

std::optional<QString> Validators::validateEmail(const QString& text) {
    if (text.isEmpty()) {
        return QStringLiteral("Email can't be empty.");
    }
    static const QRegularExpression re(QStringLiteral(
        R"(^(?:[^<>()\[\]\\.,;:\s@"]+(?:\.[^<>()\[\]\\.,;:\s@"]+)*|".+")@)"
        R"((?:\[[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\]|(?:[a-zA-Z\-0-9]+\.)+[a-zA-Z]{2,})\z)"));
    if (!re.match(text).hasMatch()) {
        return QStringLiteral("Please enter a valid email.");
    }
    return std::nullopt;
}

} // namespace qemi
