#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <qqmlintegration.h>

namespace qemi {

// Which pages of the web views may put a permission request (camera, microphone, location, ...)
// to the student, and how the dialog names the one that asks. Only the portal's own origin, the
// sign-in page's and the meeting service's (https on the meeting host) may ask; every other
// origin is refused without a dialog.
class WebPermissionPolicy : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // Whether origin may ask the student.
    Q_INVOKABLE static bool mayAsk(const QUrl& origin);
    // Whether origin may ask in a view that lets only onlyOrigin ask (same scheme, host and
    // port); an empty onlyOrigin leaves it to mayAsk.
    Q_INVOKABLE static bool mayAskAs(const QUrl& origin, const QUrl& onlyOrigin);
    // The origin as the dialog shows it: scheme and host ("https://meet.example").
    Q_INVOKABLE static QString originName(const QUrl& origin);
};

} // namespace qemi
