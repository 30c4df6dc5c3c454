// The process-wide window hook table.
#include "core/WindowHooks.h"

#include <cstdlib>

namespace skedo {

WindowHooks& hooks()
{
    static WindowHooks table;
    return table;
}

void callShutdownProgram()
{
    if (hooks().shutdownProgram) {
        hooks().shutdownProgram();
        return;
    }
    std::exit(0);
}

} // namespace skedo
