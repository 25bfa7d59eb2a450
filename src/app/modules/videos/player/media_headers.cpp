/*
 * Builds the header list for one media address: the session token depends on the policy's verdict,
 * the signature does not.
 */
#include "app/modules/videos/player/media_headers.h"

#include "app/common/rest/request_policy.h"
#include "app/common/util/app_hashing_cryptography.h"
#include "app/modules/videos/player/videos_logging.h"

namespace qemi {

GuardedGet::Headers MediaHeaders::welcome(const QUrl& url, const QString& token) {
    // Any verdict other than WithCredentials yields an empty list, so the token is left out by
    // default.
    if (RequestPolicy::check(url) != RequestPolicy::Verdict::WithCredentials) {
        qCDebug(lcPlayer) << "media at" << url.host() << "is opened without the session token";
        return {};
    }
    return {{QByteArrayLiteral("authorization"), "Bearer " + token.toUtf8()}};
}

GuardedGet::Headers MediaHeaders::lecture(const QUrl& url, const QString& token) {
    // This list may be empty; the signature pairs are then the only headers.
    GuardedGet::Headers headers = welcome(url, token);
    const QMap<QString, QString> signature = AppHashingCryptography::getExtraHashedData();
    for (auto it = signature.cbegin(); it != signature.cend(); ++it) {
        headers.append({it.key().toUtf8(), it.value().toUtf8()});
    }
    return headers;
}

} // namespace qemi
