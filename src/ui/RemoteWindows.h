// The remote check's windows: the wait window, the machine browser and the agent prompt, connected to the check.
#pragma once

class QWidget;

namespace skedo {

class TaskEditor;

// Connects the wait window, the browser and the agent prompt to the check's signals. window: the
// parent of the prompts. The editor connects its own reactions first (TaskEditor::connectRemoteCheck).
void connectRemoteWindows(TaskEditor* editor, QWidget* window);
void disconnectRemoteWindows();

} // namespace skedo
