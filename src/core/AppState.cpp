// The single instances of the process flags and the editor state.
#include "core/AppState.h"

namespace skedo {

ProcessFlags& processFlags()
{
    static ProcessFlags flags;
    return flags;
}

EditorState& editorState()
{
    static EditorState state;
    return state;
}

} // namespace skedo
