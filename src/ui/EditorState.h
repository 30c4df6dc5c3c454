// The settings editor's own state, shared with the New Task wizard and the machine browser.
#pragma once

namespace skedo {

struct EditorState {
    int currentTaskNumber = 0;         // the task shown in the settings editor
    bool settingsChanged = false;      // the editor holds unsaved changes
    bool loadingSettings = false;      // a load into the editor or the wizard is in progress
    bool suppressEditorEvents = false; // the editor's tab and chooser handlers do nothing
};

EditorState& editorState();

} // namespace skedo
