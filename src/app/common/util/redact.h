#pragma once

#include <QString>

namespace qemi {

// Replaces the session token in sign-in links and bearer headers by "***", so that no log line
// ever carries it.
QString redactSecrets(QString text);

// A link as a log line may show it: a sign-in link keeps only its "qemi://token/" prefix and a
// closing "/" (the rest, spaces and control characters included, becomes "***"); any other goes
// through redactSecrets.
QString redactLink(const QString& link);

} // namespace qemi
