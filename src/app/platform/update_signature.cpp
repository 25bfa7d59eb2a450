/*
 * Checks an Ed25519 signature with OpenSSL: the base64 key and signature are decoded to their
 * exact raw sizes, a key object and a digest context are built from them, and one call verifies
 * the whole data. A step that fails ends the check with its own reason.
 */
#include "app/platform/update_signature.h"

#include <openssl/evp.h>

#include <memory>

namespace qemi {
namespace {

constexpr int kKeyBytes = 32;
constexpr int kSignatureBytes = 64;

bool fail(QString* why, const char* text) {
    if (why) {
        *why = QString::fromLatin1(text);
    }
    return false;
}

// Strict base64: only the alphabet and its padding, decoding to exactly size bytes.
QByteArray decoded(const QByteArray& text, int size) {
    const auto result = QByteArray::fromBase64Encoding(
        text.trimmed(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    // Empty stands for failure, which is unambiguous because both callers ask for a non-zero size:
    // 44 padded characters give the 32 key bytes, 88 give the 64 signature bytes.
    if (!result || result.decoded.size() != size) {
        return {};
    }
    return result.decoded;
}

} // namespace

bool UpdateSignature::verifies(const QByteArray& data, const QByteArray& signature,
                               const QByteArray& publicKey, QString* why) {
    const QByteArray key = decoded(publicKey, kKeyBytes);
    if (key.isEmpty()) {
        return fail(why, "the configured public key is not a base64 Ed25519 key");
    }
    // Tested before decoding, since decoded() returns empty for a missing signature and a
    // malformed one alike.
    if (signature.trimmed().isEmpty()) {
        return fail(why, "the installer is not signed");
    }
    const QByteArray sig = decoded(signature, kSignatureBytes);
    if (sig.isEmpty()) {
        return fail(why, "the installer's signature is malformed");
    }
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> pkey(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                    reinterpret_cast<const unsigned char*>(key.constData()),
                                    static_cast<size_t>(key.size())),
        &EVP_PKEY_free);
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(),
                                                                      &EVP_MD_CTX_free);
    // No digest is named because Ed25519 does its own hashing; OpenSSL requires a null digest
    // here.
    if (!pkey || !ctx ||
        EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, pkey.get()) != 1) {
        return fail(why, "the signature cannot be checked");
    }
    const int verified = EVP_DigestVerify(
        ctx.get(), reinterpret_cast<const unsigned char*>(sig.constData()),
        static_cast<size_t>(sig.size()), reinterpret_cast<const unsigned char*>(data.constData()),
        static_cast<size_t>(data.size()));
    // A mismatch gives 0 and other errors can give a negative value, so only 1 counts as success.
    if (verified != 1) {
        return fail(why, "the installer's signature does not match");
    }
    return true;
}

} // namespace qemi
