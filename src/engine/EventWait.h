// One pass of pending events, for the termination grace of the monitor.
#pragma once

namespace skedo {

// One pass of pending events.
void processPendingEvents();

} // namespace skedo
