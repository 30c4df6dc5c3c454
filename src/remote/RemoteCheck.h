// The remote task check: is the agent there, and does it hold the program? The window side is hooks.
#pragma once

#include <QString>
#include <functional>

namespace skedo {

// Where a check was started from, told by the state of the windows.
enum class CheckOrigin { Wizard, Editor, Browser };

// What the check needs from the editor, the wizard, the machine browser and the prompts. The windows
// fill these when they are created; an empty query answers false or the empty text, an empty action
// does nothing.
struct RemoteCheckWindows {
    // The wizard's task-location page hid itself for the check; the wizard sets it, the check clears it.
    bool wizardPageHidden = false;

    // State of the windows.
    std::function<bool()> wizardLocationPageVisible;
    std::function<QString()> wizardTaskPath;   // wizardTaskTXT, as typed
    std::function<QString()> dlgTaskFileName;  // the editor's file dialog
    std::function<QString()> selectedTaskText; // cboTaskNum's text
    std::function<bool()> remoteTaskTicked;    // chkRemoteTask
    std::function<QString()> remoteHostText;   // txtRemoteHost
    std::function<bool()> browserVisible;      // frmNetworkMachines
    std::function<bool()> waitWindowVisible;   // dlgMsg

    // Actions.
    std::function<void(const QString& caption, const QString& text)> showWaitWindow; // not modal, hourglass
    std::function<void()> closeWaitWindow;
    std::function<void(int index, const QString& text)> setTaskChooserEntry; // both cboTaskNum and cboTaskNumTab2
    std::function<void(int taskNumber)> loadSettingsForm;
    std::function<void()> clearDlgTaskFileName;
    std::function<void()> showWizardLocationPage; // modal
    std::function<void()> makeWizardPageVisible;
    std::function<void()> runWizardBrowse;
    std::function<void()> runEditorChange;       // the Change command of the editor's second tab
    std::function<void()> browserHostValidated;  // set hostValidated, normal pointer, redraw, close
    std::function<void()> restoreBrowserPointer; // normal pointer, redraw
    std::function<void()> clearBrowserChosenHost;
    std::function<void(const QString& host, int compactHeight)> fillUnreachablePrompt;
    std::function<void()> showUnreachablePrompt; // frmDownloadOT, modal
};

RemoteCheckWindows& remoteCheckWindows();

// Fills the hooks remoteCheckAnswer and remoteCheckUnreachable.
void installRemoteCheck();

CheckOrigin checkOrigin();
// The path asked for with "-v" for the check's origin.
QString checkPath(CheckOrigin origin);

void remoteCheckAnswer(const QString& text);
void remoteCheckUnreachable(int compactHeight);

// The program check of the settings editor, after a program was chosen with a Change button.
void validateDlgTask();

// ot.dat: the agent has been reached from this computer at least once.
QString otMarkerPath();
bool otMarkerExists();

// The text shown after "-f", following the host, " cannot find " and the path.
QString accessText();

// The first text of the unreachable-machine prompt: the long form without ot.dat, the short with it.
QString unreachablePromptText(const QString& host, bool compact);

} // namespace skedo
