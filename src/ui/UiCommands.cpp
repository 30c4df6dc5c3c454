// The process-wide table of commands the windows start.
#include "ui/UiCommands.h"

namespace skedo {

UiCommands& uiCommands()
{
    static UiCommands table;
    return table;
}

} // namespace skedo
