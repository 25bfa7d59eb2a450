#pragma once

#include "app/data/models/user_profile.h"

#include <QObject>
#include <functional>

namespace qemi {

// The student's session from sign-in to logout, for the whole process: each sign-in begins the
// Session with the stored token, leaves the sign-in screen for "/home" and loads the profile;
// logout ends the Session, forgets the token and returns to the sign-in screen. What the home
// frame shows of a loaded profile is the home controller's.
class SessionLifecycle : public QObject {
    Q_OBJECT
public:
    explicit SessionLifecycle(QObject* parent = nullptr);

    // From now on, each LoginSuccess starts a session (once; later calls change nothing).
    void followSignIns();
    // Loads the profile of the stored token into the Session: profileLoaded, or
    // profileLoadFailed when there is no token or the answer cannot be read. An answer for a
    // session that has ended is dropped.
    void loadProfile();
    // Ends the Session, clears the token store, runs the start-up bindings again and, 100 ms
    // later, leaves the sign-in screen alone on the top-level navigator.
    void logOut();
    // The start-up bindings that logout runs again (given by the application's bindings).
    void setStartUpBindings(std::function<void()> bindings) {
        m_startUpBindings = std::move(bindings);
    }

signals:
    // The student chose to leave: emitted before the Session ends, with its student still known.
    void loggingOut();
    void profileLoadStarted();
    // The profile is the Session's now; data is its data block.
    void profileLoaded(const qemi::ProfileData& data);
    void profileLoadFailed();

private:
    void startSession();

    bool m_following = false;
    std::function<void()> m_startUpBindings;
};

} // namespace qemi
