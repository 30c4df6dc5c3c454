// The ways the running copy ends: the Exit command, the unload of the main window, and the
// "Display Warning Message On Exit" option.
#pragma once

#include <QString>

namespace skedo {

// The "Exit Skedo?" question of the Exit command and the unload.
QString exitQuestionText();

// The Exit command (mnuExit). It reaches the main window through lifecycleSignals().
void exitCommand();

// The unload of the main window, for every close. True when the window closes; the process
// then ends (endProgramAfterMail). False when the close is refused.
bool unloadMainWindow();

// Leaves the event loop now, without the shutdown steps (the service install hands over); the
// e-mails still on their way are given up, each with its failure line.
void endProcessNow();

// mnuWarnOnExit: toggles warnOnExit between "y" and the empty text and saves the task file.
void toggleWarnOnExit();
bool warnOnExitChecked();

} // namespace skedo
