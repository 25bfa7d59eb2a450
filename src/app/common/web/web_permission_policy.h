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
    // Whether origin may ask in a view that lets only the page it shows ask: the top-level page
    // at shownPage, when it is https, and a frame of that same origin (scheme, host and port);
    // frames of other origins and pages over plain http never ask. An empty shownPage leaves it
    // to mayAsk.
    Q_INVOKABLE static bool mayAskAs(const QUrl& origin, const QUrl& shownPage);
    // The origin as the dialog shows it: scheme and host ("https://meet.example").
    Q_INVOKABLE static QString originName(const QUrl& origin);
};

} // namespace qemi
