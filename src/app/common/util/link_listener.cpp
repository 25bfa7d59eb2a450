#include "app/common/util/link_listener.h"

#include "app/common/events/event_bus.h"
#include "app/common/storage/storage.h"
#include "app/common/util/redact.h"

#include <QLoggingCategory>
#include <QUrl>

Q_LOGGING_CATEGORY(lcLinks, "qemi.links")

namespace qemi {
namespace {
bool initialUriIsHandled = false;
}

LinkListener::LinkListener(QObject* parent) : QObject(parent) {}

std::optional<QString> LinkListener::tokenFromLink(const QString& link) {
    const QString prefix = QString::fromLatin1(kSignInPrefix);
    if (!link.startsWith(prefix)) {
        return std::nullopt;
    }
    QString token = link;
    token.remove(prefix);
    if (token.endsWith(QLatin1Char('/'))) {
        token.chop(1);
    }
    if (token.isEmpty()) {
        return std::nullopt;
    }
    return token;
}

bool LinkListener::handleIncomingLink(const QString& link) {
    if (link.isEmpty()) {
        return false;
    }
    const std::optional<QString> token = tokenFromLink(link);
    if (!token) {
        qCInfo(lcLinks) << "ignored a link that is not a sign-in link:" << redactSecrets(link);
        emit linkIgnored(redactSecrets(link));
        return false;
    }
    if (m_gate && !m_gate()) {
        qCInfo(lcLinks) << "ignored a sign-in link while no sign-in is under way:"
                        << redactSecrets(link);
        emit linkIgnored(redactSecrets(link));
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
    qCInfo(lcLinks).noquote() << "got initial uri: " + redactSecrets(*link);
}

void LinkListener::resetInitialUriHandled() {
    initialUriIsHandled = false;
}

} // namespace qemi
