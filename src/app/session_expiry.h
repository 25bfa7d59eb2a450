#pragma once

#include <QObject>
#include <QString>

namespace qemi {

// What the student sees when the portal refuses the session or has a message for them. The API
// client only reports (PortalEvents); while a SessionExpiry exists:
//   portalMessage(text)  an error toast with the text;
//   sessionRefused()     Session::end() at once, then, through the timing seam, the sign-in
//                        screen alone on the navigation stack after DioInterceptor::kLoginDelayMs
//                        and the stored token erased after DioInterceptor::kClearStorageDelayMs.
// The program makes one with install() at start. Pending steps die with their SessionExpiry.
class SessionExpiry : public QObject {
    Q_OBJECT
public:
    SessionExpiry();

    // The program's SessionExpiry, made by the first call and kept until the process ends.
    static SessionExpiry& install();

private:
    void showPortalMessage(const QString& text);
    void returnToSignIn();
};

} // namespace qemi
