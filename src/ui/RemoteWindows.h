// The windows of a remote check: the machine browser and the agent prompt, wired to the check and the editor.
#pragma once

class QWidget;

namespace skedo {

class TaskEditor;

// Fills the browser's and prompts' entries of the check, its hooks with the time-limit watch, and the
// editor's commands that show the browser and the prompt. window: the parent of the prompts.
void connectRemoteWindows(TaskEditor* editor, QWidget* window);
void disconnectRemoteWindows();

} // namespace skedo
