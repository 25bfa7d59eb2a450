/*
 * Decides by scheme, host and port whether an address may be contacted and whether credentials may
 * go with it. check() judges one address and allowsRedirect() just the step between two, so a
 * redirect needs both.
 */
#include "app/common/rest/request_policy.h"

#include "app/common/util/app_settings.h"

#include <QHostAddress>

namespace qemi {
namespace {

int effectivePort(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.port(scheme == QLatin1String("https") ? 443 : 80);
}

bool sameOrigin(const QUrl& a, const QUrl& b) {
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           effectivePort(a) == effectivePort(b);
}

} // namespace

bool RequestPolicy::isLoopbackHost(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

bool RequestPolicy::isPortalOrigin(const QUrl& url) {
    const QUrl portal(AppSettings::instance().portalUrl());
    // With an empty or invalid portal setting no address matches, so nothing gets credentials.
    return portal.isValid() && !portal.host().isEmpty() && sameOrigin(url, portal);
}

RequestPolicy::Verdict RequestPolicy::check(const QUrl& url, QString* why) {
    const auto refuse = [why](const char* reason) {
        if (why) {
            *why = QString::fromLatin1(reason);
        }
        return Verdict::Refused;
    };
    // Comes first because the checks below rely on a host being present.
    if (!url.isValid() || url.host().isEmpty()) {
        return refuse("not a valid address");
    }
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http")) {
        if (!isLoopbackHost(url.host())) {
            return refuse("plain http is accepted only for a loopback host");
        }
    } else if (scheme != QLatin1String("https")) {
        return refuse("only https (or http to a loopback host) is accepted");
    }
    return isPortalOrigin(url) ? Verdict::WithCredentials : Verdict::WithoutCredentials;
}

bool RequestPolicy::allowsRedirect(const QUrl& from, const QUrl& to) {
    // Only leaving https is refused; http to http passes here and is left to check().
    return !(from.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
             to.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0);
}

} // namespace qemi
