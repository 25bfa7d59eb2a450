/*
 * Creates the shared events object on first use, never deleting it.
 */
#include "app/common/rest/portal_events.h"

namespace qemi {

PortalEvents& PortalEvents::instance() {
    static PortalEvents* events = new PortalEvents;
    return *events;
}

} // namespace qemi
