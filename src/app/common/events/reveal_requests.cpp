/*
 * Keeps at most one waiting key per target and announces each request through asked(), which
 * onAsked() filters by target for its handlers.
 */
#include "app/common/events/reveal_requests.h"

#include "app/common/session/session.h"

namespace qemi {

RevealRequests::RevealRequests() {
    connect(&Session::instance(), &Session::ended, this, [this] { m_pending.clear(); });
}

RevealRequests& RevealRequests::instance() {
    static RevealRequests* requests = new RevealRequests;
    return *requests;
}

void RevealRequests::ask(Target target, const QString& key) {
    m_pending.insert(target, key);
    // The key is stored before the signal goes out, so a handler that runs at once can already
    // take it.
    emit asked(target);
}

std::optional<QString> RevealRequests::pending(Target target) const {
    const auto it = m_pending.constFind(target);
    return it == m_pending.cend() ? std::nullopt : std::optional<QString>(*it);
}

int RevealRequests::take(Target target, const std::function<int(const QString& key)>& rowOf) {
    const std::optional<QString> key = pending(target);
    if (!key) {
        return -1;
    }
    // The request ends before rowOf runs, so a new one that rowOf might make for this target is
    // not wiped; key is a copy and stays valid.
    done(target);
    return rowOf(*key);
}

void RevealRequests::onAsked(QObject* context, Target target, std::function<void()> handler) {
    connect(this, &RevealRequests::asked, context,
            [target, handler = std::move(handler)](Target asked) {
                if (asked == target) {
                    handler();
                }
            });
}

} // namespace qemi
