#include "app/common/util/link_listener.h"

#include "app/common/events/event_bus.h"
#include "app/common/storage/storage.h"
#include "app/common/util/redact.h"
#include "app/common/util/util_logging.h"

#include <QLoggingCategory>
#include <QUrl>

namespace qemi {
namespace {
bool initialUriIsHandled = false;
}

LinkListener::LinkListener(QObject* parent) : QObject(parent) {}

namespace {

bool isHexDigit(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

} // namespace

std::optional<QString> LinkListener::tokenFromLink(const QString& link) {
    const QLatin1String prefix(kSignInPrefix);
    if (!link.startsWith(prefix)) {
        return std::nullopt;
    }
    // The token is what follows the prefix, less the link's own closing "/". Browsers and the
    // web engine escape characters such as "|" on the way: the text is decoded exactly once,
    // whichever way the link came.
    QString encoded = link.mid(prefix.size());
    if (encoded.endsWith(QLatin1Char('/'))) {
        encoded.chop(1);
    }
    // Every "%" starts an escape of two hex digits; anything else is not a link a browser or the
    // web engine wrote, and its decoding would be some other text.
    for (qsizetype i = encoded.indexOf(QLatin1Char('%')); i >= 0;
         i = encoded.indexOf(QLatin1Char('%'), i + 1)) {
        if (i + 2 >= encoded.size() || !isHexDigit(encoded.at(i + 1)) ||
            !isHexDigit(encoded.at(i + 2))) {
            return std::nullopt;
        }
    }
    const QString token = QUrl::fromPercentEncoding(encoded.toUtf8());
    if (token.isEmpty() || token.size() > kMaxTokenLength) {
        return std::nullopt;
    }
    // The token travels in a request header: visible ASCII only, no space, no control
    // characters (a CR or LF would end the header).
    for (const QChar c : token) {
        if (c.unicode() < 0x21 || c.unicode() > 0x7e) {
            return std::nullopt;
        }
    }
    return token;
}

bool LinkListener::handleIncomingLink(const QString& link, Source source) {
    if (link.isEmpty()) {
        return false;
    }
    const std::optional<QString> token = tokenFromLink(link);
    if (!token) {
        qCInfo(lcLinks) << "ignored a link that is not a sign-in link:" << redactLink(link);
        emit linkIgnored(redactLink(link));
        return false;
    }
    if (m_gate && !m_gate(source)) {
        qCInfo(lcLinks) << "ignored a sign-in link while no sign-in is under way:"
                        << redactLink(link);
        emit linkIgnored(redactLink(link));
        return false;
    }
    Storage::saveValue(*token);
    mainAppEventBus().fire(AppEvent::LoginSuccess);
    return true;
}

void LinkListener::handleInitialUri(const std::optional<QString>& link) {
    if (initialUriIsHandled) {
        return;
    }
    initialUriIsHandled = true;
    if (!link) {
        qCInfo(lcLinks).noquote() << "no initial uri";
        return;
    }
    if (!QUrl(*link, QUrl::StrictMode).isValid()) {
        qCInfo(lcLinks).noquote() << "malformed initial uri";
        return;
    }
    qCInfo(lcLinks).noquote() << "got initial uri: " + redactLink(*link);
}

void LinkListener::resetInitialUriHandled() {
    initialUriIsHandled = false;
}

} // namespace qemi
