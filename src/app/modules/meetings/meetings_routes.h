#pragma once

#include "app/core/navigator.h"

namespace qemi {

namespace MeetingsRoutes {
// The meeting screen, a top-level route; its controller is the meeting part the home screen
// registers.
RouteDef meetingPage();
} // namespace MeetingsRoutes

} // namespace qemi
