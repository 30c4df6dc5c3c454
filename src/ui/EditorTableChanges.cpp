// The editor's reactions to the task table changing under it: it decides what it keeps and shows.
#include "ui/TaskEditor.h"

#include "core/WindowHooks.h"
#include "ui/EditorState.h"

namespace skedo {

void TaskEditor::connectTableChanges()
{
    WindowHooks* h = &hooks();
    // The wizard's record is in the table: its hold on the editor ends, so that the new row is
    // shown and the editor's handlers act again.
    connect(h, &WindowHooks::newTaskAppended, this, [] {
        EditorState& state = editorState();
        state.loadingSettings = false;
        state.suppressEditorEvents = false;
    });
    // The rows move up: unsaved changes no longer belong to the row they were made on.
    connect(h, &WindowHooks::taskDeleting, this, [] { editorState().settingsChanged = false; });
    // A task added over the bus while the wizard is open ends the hold for its own row only; the
    // wizard, still open, holds the editor again afterwards.
    connect(h, &WindowHooks::outsideAddStarting, this, [this] {
        if (editorState().loadingSettings)
            heldDuringOutsideAdd_ = editorState();
    });
    connect(h, &WindowHooks::outsideAddEnded, this, [this] {
        if (!heldDuringOutsideAdd_)
            return;
        EditorState& state = editorState();
        state.loadingSettings = heldDuringOutsideAdd_->loadingSettings;
        state.suppressEditorEvents = heldDuringOutsideAdd_->suppressEditorEvents;
        heldDuringOutsideAdd_.reset();
    });
    // The shown task changed elsewhere: the editor shows the new settings unless it holds the
    // user's own unsaved ones or is loading.
    connect(h, &WindowHooks::taskChangedOutside, this, [this](int n) {
        const EditorState& state = editorState();
        if (state.currentTaskNumber == n && !state.settingsChanged && !state.loadingSettings)
            showTaskInEditor(n);
    });
}

} // namespace skedo
