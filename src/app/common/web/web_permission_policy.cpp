/*
 * Decides by origin whether a page may raise a permission request. Both checks compare through
 * sameSchemeAndHost, and mayAskAs turns to mayAsk only without a shown page, so otherwise even the
 * portal gets no exception.
 */
#include "app/common/web/web_permission_policy.h"

#include "app/common/rest/request_policy.h"
#include "app/common/util/app_settings.h"

namespace qemi {
namespace {

// A missing port counts as 443 for https and 80 otherwise, so https without a port equals https
// with :443. URLs without a host never match.
bool sameSchemeAndHost(const QUrl& a, const QUrl& b) {
    return !a.host().isEmpty() && a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(a.scheme() == QLatin1String("https") ? 443 : 80) ==
               b.port(b.scheme() == QLatin1String("https") ? 443 : 80);
}

} // namespace

bool WebPermissionPolicy::mayAsk(const QUrl& origin) {
    if (!origin.isValid() || origin.host().isEmpty()) {
        return false;
    }
    if (RequestPolicy::isPortalOrigin(origin)) {
        return true;
    }
    const AppSettings& settings = AppSettings::instance();
    const QUrl signIn(settings.portalAddress(QStringLiteral("/auth/google")));
    if (sameSchemeAndHost(origin, signIn)) {
        return true;
    }
    if (settings.meetHost().isEmpty()) {
        return false;
    }
    // No port is set, so only https on 443 matches; http or port 8443 on the same host is refused.
    QUrl meeting;
    meeting.setScheme(QStringLiteral("https"));
    meeting.setHost(settings.meetHost());
    return sameSchemeAndHost(origin, meeting);
}

bool WebPermissionPolicy::mayAskAs(const QUrl& origin, const QUrl& shownPage) {
    if (shownPage.isEmpty()) {
        return mayAsk(origin);
    }
    return origin.isValid() && shownPage.scheme() == QLatin1String("https") &&
           sameSchemeAndHost(origin, shownPage);
}

QString WebPermissionPolicy::originName(const QUrl& origin) {
    if (origin.host().isEmpty()) {
        return origin.toString();
    }
    return origin.scheme() + QStringLiteral("://") + origin.host();
}

} // namespace qemi
