#pragma once

#include <QByteArray>
#include <QString>

namespace qemi {

// The Ed25519 signature of a downloaded installer, as an appcast feed carries it
// (sparkle:edSignature, base64), checked against the public key of the settings (base64 of the
// 32-byte key).
struct UpdateSignature {
    // Whether signature (base64) is a valid Ed25519 signature of data under publicKey (base64).
    // why says what is wrong otherwise.
    static bool verifies(const QByteArray& data, const QByteArray& signature,
                         const QByteArray& publicKey, QString* why = nullptr);
};

} // namespace qemi
