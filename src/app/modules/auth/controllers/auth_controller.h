#pragma once

#include "app/common/util/link_listener.h"
#include "app/core/controller.h"

#include <QString>
#include <optional>
#include <qqmlintegration.h>

namespace qemi {

// Registered for the whole process. It knows where the portal's sign-in page is, opens it
// inside the window or in the system browser on request, and says whether a sign-in link may be
// taken. Its one piece of state, when the student last started a sign-in, is forgotten when the
// session ends.
class AuthController : public qemi::Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("found through the registry")
public:
    // How long after the student started a sign-in a link from the system browser is taken.
    static constexpr qint64 kBrowserSignInWindowMs = 10 * 60 * 1000;

    explicit AuthController(QObject* parent = nullptr);

    // The portal's sign-in page: the base address followed by "/auth/google".
    Q_INVOKABLE QString signInAddress() const;

    // "Continue to Google": the portal's sign-in page inside the window.
    Q_INVOKABLE void continueToGoogle();

    // The second way in: the same sign-in page in the system browser. Its "qemi://token/" link
    // comes back through the operating system and the single-instance hand-off. Returns false
    // (and shows an error toast) when no browser could be started.
    Q_INVOKABLE bool signInWithBrowser();

    // Whether a sign-in link from source may be taken now. Never while a token is stored (or
    // the store cannot be read): the link would put the student into someone else's account.
    // - From a page inside the window (its origin already checked by the scheme handler): while
    //   the sign-in screen, its web view or the waiting page shows.
    // - From outside (the system browser, through the single-instance hand-off): within
    //   kBrowserSignInWindowMs after the student pressed "Continue to Google" or "Sign in with
    //   your web browser". The landing screen alone is no sign-in under way.
    bool acceptsLink(LinkListener::Source source) const;

private:
    void markSignInStarted();

    std::optional<qint64> m_signInStartedAt;
};

} // namespace qemi
