// The single instance of the editor's state.
#include "ui/EditorState.h"

namespace skedo {

EditorState& editorState()
{
    static EditorState state;
    return state;
}

} // namespace skedo
