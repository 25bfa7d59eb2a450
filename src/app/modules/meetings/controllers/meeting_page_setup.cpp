/*
 * Turns the meeting screen's setup map into page scripts and registers them on a web view.
 */
#include "app/modules/meetings/controllers/meeting_page_setup.h"

#include "app/modules/meetings/controllers/meeting_page_scripts.h"

#include <QUrl>

namespace qemi {

MeetingPageSetup* MeetingPageSetup::create(QQmlEngine*, QJSEngine*) {
    return new MeetingPageSetup;
}

bool MeetingPageSetup::installScripts(QObject* webView, const QVariantMap& setup) const {
    const QUrl address(setup.value(QStringLiteral("address")).toString());
    // googleMeet is compared as text, so a boolean true and the string "true" both count; a
    // missing key counts as false.
    return MeetingPageScripts::install(
        webView, MeetingPageScripts::forLink(
                     setup.value(QStringLiteral("googleMeet")).toString() == QLatin1String("true"),
                     setup.value(QStringLiteral("participant")).toString(), address.host()));
}

} // namespace qemi
