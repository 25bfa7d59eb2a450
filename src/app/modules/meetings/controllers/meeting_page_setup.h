#pragma once

#include <QObject>
#include <QVariantMap>
#include <qqmlintegration.h>

class QQmlEngine;
class QJSEngine;

namespace qemi {

// The meeting page in a process of its own: the page scripts for the setup the meeting screen
// sends ("address", "googleMeet", "participant"), the same the meeting screen registers when the
// page runs inside the program.
class MeetingPageSetup : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static MeetingPageSetup* create(QQmlEngine*, QJSEngine*);

    // Registers the scripts on the web view. False when the view takes none.
    Q_INVOKABLE bool installScripts(QObject* webView, const QVariantMap& setup) const;

private:
    MeetingPageSetup() = default;
};

} // namespace qemi
