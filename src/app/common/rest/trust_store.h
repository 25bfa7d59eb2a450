#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>

namespace qemi {

// The CAs the program trusts: the system's, plus the extra CA of the QEMI_CA_FILE setting once
// NetworkAccess::applyTrustSettings has added it. The API client, the players and the web views
// all trust the same set.
class TrustStore {
public:
    // A PEM file holding every trusted CA, for libraries that read their trust from a file
    // (libmpv's "tls-ca-file", which replaces the system's CAs rather than adding to them).
    // Empty while no extra CA is set: the library's own system trust is then the same set.
    static QString caBundleFile();

    // Whether chain (leaf first, as the server sent it) is valid for host under the trusted CAs:
    // what the web views ask when their engine does not know a CA.
    static bool verifies(const QList<QSslCertificate>& chain, const QString& host);
};

} // namespace qemi
