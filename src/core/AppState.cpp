// The single instance of the process flags.
#include "core/AppState.h"

namespace skedo {

ProcessFlags& processFlags()
{
    static ProcessFlags flags;
    return flags;
}

} // namespace skedo
