#pragma once

class QNetworkAccessManager;
class QNetworkDiskCache;

namespace qemi {

// The one network access manager of the process: every request shares its connection pool.
// Trusts the system's CAs plus the extra CA given by the QEMI_CA_FILE setting.
class NetworkAccess {
public:
    static QNetworkAccessManager& manager();
    // The persistent cache used for network images (created by initImageCache).
    static QNetworkDiskCache* imageCache();
    // Creates the persistent image cache in the user's cache folder.
    static void initImageCache();
    // Adds the extra CA of the settings to the default TLS configuration. Throws when the file
    // is named but holds no certificate.
    static void applyTrustSettings();
};

} // namespace qemi
