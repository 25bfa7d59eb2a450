#pragma once

#include <QString>
#include <QUrl>

namespace qemi::MeetingLink {

// Whether the profile's link can be opened as a meeting: longer than one character, beginning
// "https://", and naming a host.
bool isUsable(const QString& link);

// Whether the link is a Google Meet link: its host is the Google Meet host setting (compared
// without regard to case), whatever the rest of the link holds.
bool isGoogleMeet(const QString& link, const QString& meetHost);

// The link with the participant's display name: "?" (or "&" when the link already has a query)
// and "uname=" with the name, percent-encoded as one component, so "=" travels as %3D. The item
// goes before a fragment ("#..."), where a page reads its query.
QString withDisplayName(const QString& link, const QString& displayName);

} // namespace qemi::MeetingLink
