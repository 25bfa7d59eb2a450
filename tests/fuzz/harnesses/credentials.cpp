// Where the token and the device identity may go, for any address and any redirect, with the
// portal fixed at an https address: credentials reach that origin only, the image loader's choice
// of headers agrees with the API client's policy, and no redirect leads from https to an address
// a request could not go to, nor down to plain http.
#include "fuzz_harness.h"

#include "app/common/rest/request_policy.h"
#include "app/common/util/app_settings.h"
#include "app/modules/widgets/network_image.h"

#include <QScopeGuard>
#include <QUrl>

namespace qemi::fuzz {

namespace {

// The portal every input is judged against, and its origin spelled out for the checks.
constexpr const char* kPortal = "https://portal.example:8443/api";

bool isThePortalsOrigin(const QUrl& url) {
    return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
           url.host().compare(QLatin1String("portal.example"), Qt::CaseInsensitive) == 0 &&
           url.port() == 8443;
}

} // namespace

int fuzzCredentials(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    const QString extraName = QString::fromUtf8(in.until('\n'));
    const QUrl url(QString::fromUtf8(in.until('\n')));
    const QUrl redirect(QString::fromUtf8(in.rest()));

    AppSettings& settings = AppSettings::instance();
    const QString before = settings.portalUrl();
    settings.setPortalUrl(QString::fromLatin1(kPortal));
    const auto restore = qScopeGuard([&settings, before] { settings.setPortalUrl(before); });

    // Credentials go to the portal's own origin and nowhere else.
    const RequestPolicy::Verdict verdict = RequestPolicy::check(url);
    const bool credentials = verdict == RequestPolicy::Verdict::WithCredentials;
    FUZZ_REQUIRE(credentials == (url.isValid() && isThePortalsOrigin(url)));

    // The image loader keeps every other header and the credentials exactly where the API client
    // would send them.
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

    // A redirect from an https address never lands on plain http, so a followed redirect never
    // turns a request the policy sends over https into one in clear text.
    if (url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
        RequestPolicy::allowsRedirect(url, redirect)) {
        FUZZ_REQUIRE(redirect.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0);
    }
    // Each hop is judged on its own: the redirect's target gets credentials only at the portal.
    FUZZ_REQUIRE((RequestPolicy::check(redirect) == RequestPolicy::Verdict::WithCredentials) ==
                 (redirect.isValid() && isThePortalsOrigin(redirect)));
    return 0;
}

} // namespace qemi::fuzz
