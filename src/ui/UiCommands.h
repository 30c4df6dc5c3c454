// Commands of other layers that the windows start, filled by the program when it wires the layers.
#pragma once

#include <QString>
#include <functional>

namespace skedo {

// Each entry is empty until the layer that owns the command is wired in; the window's menu item
// then stays present and does nothing.
struct UiCommands {
    // The scheduler's timers tmrStatus, tmrDependentFiles and tmrMain.
    std::function<void()> stopSchedulerTimers;
    std::function<void()> startSchedulerTimers;
    // The e-mail server dialog offered by the e-mail options. No layer fills it: the editor then shows
    // frmEmailSettings itself; tests fill it to count the offers.
    std::function<void()> showEmailServerSettings;
    // Menu commands owned by the service, shutdown and holiday code.
    std::function<void()> toggleRunAtLogon;
    std::function<void()> toggleWarnOnExit;
    std::function<void()> installService;
    std::function<void()> uninstallService;
    std::function<void()> exitProgram;
    std::function<void()> showHolidayEditor;      // not modal
    std::function<void(int row)> showTaskDetails; // modal
    // The holiday editor opened from the wizard's schedule page, which hides itself first and shows
    // itself again in whenClosed.
    std::function<void(std::function<void()> whenClosed)> showHolidayEditorFromWizard;
    // Raises the holiday editor when it is shown (the tray icon's right click); false when it is not.
    std::function<bool()> frontHolidayEditor;
    // The check marks of the two option items, read when the Options menu opens.
    std::function<bool()> runAtLogonChecked;
    std::function<bool()> warnOnExitChecked;
    // The network options frame: the machine browser and the add-on prompt.
    std::function<void()> showMachineBrowser;
    std::function<void()> showAddOnPrompt;
};

UiCommands& uiCommands();

// The New Task command: startNewTaskWizard once a wizard window fills showNewTaskWizard. Without
// one nothing happens, since the wizard's start holds the editor's flags until the wizard ends.
void startWizard();
// Asks whether to schedule a first task now (there is none yet); Yes starts the wizard.
void askForFirstTask();

template <typename Command, typename... Args> void runCommand(const Command& command, Args&&... args)
{
    if (command)
        command(std::forward<Args>(args)...);
}

} // namespace skedo
