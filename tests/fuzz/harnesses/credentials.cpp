// Where the token and the device identity may go: the request policy of the API client and the
// header choice of network images must agree, for any address.
#include "fuzz_harness.h"

#include "app/common/rest/request_policy.h"
#include "app/modules/widgets/network_image.h"

#include <QUrl>

namespace qemi::fuzz {

int fuzzCredentials(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    const QString extraName = QString::fromUtf8(in.until('\n'));
    const QUrl url(QString::fromUtf8(in.rest()));

    const RequestPolicy::Verdict verdict = RequestPolicy::check(url);
    const bool credentials = verdict == RequestPolicy::Verdict::WithCredentials;
    if (credentials) {
        FUZZ_REQUIRE(RequestPolicy::isPortalOrigin(url));
        const QString scheme = url.scheme().toLower();
        FUZZ_REQUIRE(
            scheme == QLatin1String("https") ||
            (scheme == QLatin1String("http") && RequestPolicy::isLoopbackHost(url.host())));
    }

    QVariantMap headers{{QStringLiteral("Authorization"), QStringLiteral("Bearer t")},
                        {QStringLiteral("HARDWARE-ID"), QStringLiteral("device")},
                        {QStringLiteral("Accept"), QStringLiteral("image/*")}};
    if (!extraName.isEmpty()) {
        headers.insert(extraName, QStringLiteral("x"));
    }
    const QVariantMap chosen = NetworkImage::headersFor(url, headers);
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
        const QString name = it.key().toLower();
        const bool credential =
            name == QLatin1String("authorization") || name == QLatin1String("hardware-id");
        FUZZ_REQUIRE(chosen.contains(it.key()) == (!credential || credentials));
    }

    // A redirect never carries credentials to where the policy would not send them.
    const QUrl portal = RequestPolicy::isPortalOrigin(url) ? url : QUrl();
    if (portal.isValid() && RequestPolicy::allowsRedirect(portal, url)) {
        FUZZ_REQUIRE(RequestPolicy::check(url) != RequestPolicy::Verdict::Refused);
    }
    return 0;
}

} // namespace qemi::fuzz
