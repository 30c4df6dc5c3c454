// Process flags and editor state shared by several layers.
#pragma once

namespace skedo {

struct ProcessFlags {
    bool closingByProgram = false; // the program closes its own main window; shutdown asks nothing
    bool serviceInstalled = false; // the service existed at start-up
    bool formReady = false;        // start-up is complete
};

struct EditorState {
    int currentTaskNumber = 0;         // the task shown in the settings editor
    bool settingsChanged = false;      // the editor holds unsaved changes
    bool loadingSettings = false;      // a load into the editor or the wizard is in progress
    bool suppressEditorEvents = false; // the editor's tab and chooser handlers do nothing
};

ProcessFlags& processFlags();
EditorState& editorState();

} // namespace skedo
