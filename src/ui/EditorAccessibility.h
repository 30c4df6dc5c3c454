// The names a screen reader says for the settings editor's input controls.
#pragma once

class QWidget;

namespace skedo {

// Names every input control of the editor's two tabs under root by what it holds.
void nameEditorControls(QWidget* root);

} // namespace skedo
