// SIGTERM and SIGINT end the event loop, so that the program ends through its normal path.
#pragma once

namespace skedo {

// Installs the handlers (a self-pipe watched by the event loop); call once the application exists.
void quitOnTerminationSignals();

} // namespace skedo
