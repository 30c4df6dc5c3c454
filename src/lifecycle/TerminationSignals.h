// SIGTERM and SIGINT end the event loop, so that the program ends through its normal path.
#pragma once

namespace skedo {

// Installs the handlers (a self-pipe watched by the event loop); call once the application exists.
void quitOnTerminationSignals();

// A line for a standard error whose reader has gone (the restart or the terminal that started
// this copy) must not end the program; the write just fails. Call first thing in main.
void ignoreBrokenPipes();

} // namespace skedo
