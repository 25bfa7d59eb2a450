#pragma once

#include <QString>

namespace qemi {

// Replaces the session token in sign-in links and bearer headers by "***", so that no log line
// ever carries it.
QString redactSecrets(QString text);

} // namespace qemi
