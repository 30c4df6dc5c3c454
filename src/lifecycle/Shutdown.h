// The ways the running copy ends: the Exit command, the unload of the main window, and the
// "Display Warning Message On Exit" option.
#pragma once

#include <QString>
#include <functional>

namespace skedo {

// What the shutdown asks of the main window; the window fills it.
struct ShutdownWindow {
    std::function<void()> close;                           // close the main window (its unload then runs)
    std::function<void()> minimise;                        // set the main window's state to minimised
    std::function<void()> closeToolWindows;                // the holiday editor and the machine browser
    std::function<void(const QString& text)> showStopWait; // dlgMsg while the service stops
    std::function<void()> closeStopWait;
};

// The "Exit Skedo?" question of the Exit command and the unload.
QString exitQuestionText();

// The Exit command (mnuExit).
void exitCommand(const ShutdownWindow& window);

// The unload of the main window, for every close. True when the window closes; the process
// then ends (endProgramAfterMail). False when the close is refused.
bool unloadMainWindow(const ShutdownWindow& window);

// Leaves the event loop now, without the shutdown steps (the service install hands over); the
// e-mails still on their way are given up, each with its failure line.
void endProcessNow();

// mnuWarnOnExit: toggles warnOnExit between "y" and the empty text and saves the task file.
void toggleWarnOnExit();
bool warnOnExitChecked();

} // namespace skedo
