/*
 * Returns one shared object, created on first use.
 */
#include "session_events.h"

namespace qemi {

SessionEvents& SessionEvents::instance() {
    static SessionEvents* events = new SessionEvents;
    return *events;
}

} // namespace qemi
