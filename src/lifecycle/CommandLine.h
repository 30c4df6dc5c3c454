// The command-line switches and the single-instance rule that decide, before start-up loads
// anything, whether this copy becomes the scheduler; and the start-up's service steps.
#pragma once

#include <QString>

namespace skedo {

// Leading and trailing blanks removed, lower case: how "-start", "-stop" and "-restart" are read.
QString normalisedCommandLine(const QString& commandLine);

// Steps A to C: hand a switch to restart or the service, stop or signal a running copy. False
// when this copy has done its part and ends (closingByProgram is then set and the shutdown ran).
// Runs before the event loop starts: the hand-over of "-start" pauses a second on this thread.
bool runCommandLineSteps(const QString& commandLine);

// Step F: the service menus, serviceInstalled and the "TimerInterval" parameter. Throws when the
// parameter is not a whole number from 0 to 32767, which start-up's recovery then handles.
void applyServiceSteps();

// The companion program's path, as the messages quote it.
QString restartProgramPath();

// Starts restart with the one-word command ("is", "ss", "rs"), detached, in the data folder, with
// SKEDO_DIR and SKEDO_PROGRAM naming this copy's data folder and executable. False when it
// cannot be started.
bool startRestartProgram(const QString& command);

} // namespace skedo
