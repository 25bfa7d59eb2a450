#pragma once

// The former name of PortalEvents, kept until its last users listen to Session::ended() or
// PortalEvents::sessionRefused() instead of SessionEvents::sessionEnded().
#include "app/common/rest/portal_events.h"

namespace qemi {

using SessionEvents = PortalEvents;

} // namespace qemi
