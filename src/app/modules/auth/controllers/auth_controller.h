#pragma once

#include "app/core/controller.h"

#include <QString>
#include <qqmlintegration.h>

namespace qemi {

// Registered for the whole process. It holds no state; it knows where the portal's sign-in page
// is, opens it in the system browser on request, and says whether a sign-in is under way.
class AuthController : public qemi::Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("found through the registry")
public:
    using Controller::Controller;

    // The portal's sign-in page: the base address followed by "/auth/google".
    Q_INVOKABLE QString signInAddress() const;

    // The second way in: the same sign-in page in the system browser. Its "qemi://token/" link
    // comes back through the operating system and the single-instance hand-off. Returns false
    // (and shows an error toast) when no browser could be started.
    Q_INVOKABLE bool signInWithBrowser();

    // A sign-in link is taken only while a sign-in is under way: no token is stored and the
    // window shows the landing screen, the sign-in screen, its web view or the waiting page.
    // At any other time a qemi://token/ link would put the student into someone else's account.
    static bool isSignInUnderWay();
};

} // namespace qemi
