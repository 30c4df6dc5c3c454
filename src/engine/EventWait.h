// Waits that keep the event loop running, so that ticks and commands go on meanwhile.
#pragma once

namespace skedo {

// Runs pending events for ms milliseconds (a nested event loop; a plain sleep without an application).
void waitWithEvents(int ms);

// One pass of pending events.
void processPendingEvents();

} // namespace skedo
