/*
 * Tests and rewrites meeting links with functions that keep no state and work only on their
 * arguments.
 */
#include "app/modules/meetings/controllers/meeting_link.h"

namespace qemi::MeetingLink {

bool isUsable(const QString& link) {
    if (link.size() <= 1 || !link.startsWith(QLatin1String("https://"))) {
        return false;
    }
    const QUrl url(link, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty();
}

bool isGoogleMeet(const QString& link, const QString& meetHost) {
    const QString host = QUrl(link).host();
    // Without the test for an empty host, a link that names none would match an empty setting.
    return !host.isEmpty() && host.compare(meetHost, Qt::CaseInsensitive) == 0;
}

QString withDisplayName(const QString& link, const QString& displayName) {
    const qsizetype hash = link.indexOf(QLatin1Char('#'));
    const QString base = hash < 0 ? link : link.left(hash);
    const QString fragment = hash < 0 ? QString() : link.mid(hash);
    const QString item =
        QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("uname=") + displayName));
    // For the link "a?b=1#c" and the name "Ann Lee" the result is "a?b=1&uname%3DAnn%20Lee#c".
    const QChar separator = base.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?');
    return base + separator + item + fragment;
}

} // namespace qemi::MeetingLink
