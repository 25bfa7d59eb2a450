/*
 * Takes a student's session through its stages. A LoginSuccess event begins the Session with the
 * stored token, opens the home route and requests the profile; logOut() ends all that. Reading the
 * token throws while the store is still loading or has failed, so both reads are wrapped and a
 * failure is logged rather than passed up to the event's sender.
 */
#include "app/common/session/session_lifecycle.h"

#include "app/common/events/event_bus.h"
#include "app/common/rest/api/profile_api.h"
#include "app/common/session/session.h"
#include "app/common/session/session_logging.h"
#include "app/common/storage/storage.h"
#include "app/core/navigator.h"
#include "app/core/route_names.h"
#include "app/core/timing.h"
#include "app/data/json_reader.h"
#include "app/data/read_record.h"

#include <exception>
#include <memory>

namespace qemi {

SessionLifecycle::SessionLifecycle(QObject* parent) : QObject(parent) {}

void SessionLifecycle::followSignIns() {
    if (m_following) {
        return;
    }
    m_following = true;
    mainAppEventBus().listen(this, [this](AppEvent::Kind kind) {
        if (kind == AppEvent::LoginSuccess) {
            startSession();
        }
    });
}

void SessionLifecycle::startSession() {
    QString token;
    try {
        // An empty store and a failed read both leave the token empty, and the session begins
        // either way. loadProfile() asks the store again and is the one that reports the lack of a
        // token to listeners.
        token = Storage::getValue().value_or(QString());
    } catch (const std::exception& e) {
        qCWarning(lcSession) << "the token store cannot be read:" << e.what();
    }
    Session::instance().begin(token);
    Navigator::instance().offNamed(QString::fromLatin1(Routes::home));
    loadProfile();
}

void SessionLifecycle::loadProfile() {
    emit profileLoadStarted();
    bool hasToken = false;
    try {
        hasToken = Storage::getValue().has_value();
    } catch (const std::exception& e) {
        qCWarning(lcSession) << "the token store cannot be read:" << e.what();
    }
    if (!hasToken) {
        // No request goes out without a session.
        qCDebug(lcSession) << "profile not loaded: no session token";
        emit profileLoadFailed();
        return;
    }
    // Taken before the request goes out. If end() runs meanwhile, 2 has become 3 when the answer
    // arrives, and a profile of the former session never reaches setProfile().
    const quint64 generation = Session::instance().generation();
    api::getProfile()->then(this, [this, generation](const ApiResult& result) {
        if (!Session::instance().isCurrent(generation)) {
            return; // the session ended while the profile was on its way
        }
        Read<UserProfile> answer = readRecord<UserProfile>(result);
        if (!answer) {
            qCWarning(lcSession) << "profile load failed:" << answer.error();
            emit profileLoadFailed();
            return;
        }
        auto profile = std::make_shared<const UserProfile>(std::move(*answer));
        // Stored even without a data block: the Session's profileData() is null then, and the
        // failure is signalled below.
        Session::instance().setProfile(profile);
        if (!profile->data) {
            qCWarning(lcSession) << "profile load failed: the profile has no data block";
            emit profileLoadFailed();
            return;
        }
        emit profileLoaded(*profile->data);
    });
}

void SessionLifecycle::logOut() {
    emit loggingOut();
    // Ended before the store is cleared, so listeners have stopped and answers in flight are stale
    // however the clearing goes.
    Session::instance().end();
    try {
        Storage::clearStorage();
    } catch (const std::exception& e) {
        qCWarning(lcSession) << "the token store cannot be cleared:" << e.what();
    }
    Timing::current().singleShot(100, this, [] {
        Navigator::instance().offAllNamed(QString::fromLatin1(Routes::loginView));
    });
    // Calling an empty std::function would throw, and this one is empty until setStartUpBindings()
    // has been called.
    if (m_startUpBindings) {
        m_startUpBindings();
    }
}

} // namespace qemi
