// The process-wide window signals.
#include "core/WindowHooks.h"

#include <cstdlib>

namespace skedo {

WindowHooks& hooks()
{
    static WindowHooks instance;
    return instance;
}

void callShutdownProgram()
{
    if (hooks().heard(&WindowHooks::shutdownProgram)) {
        emit hooks().shutdownProgram();
        return;
    }
    std::exit(0);
}

} // namespace skedo
