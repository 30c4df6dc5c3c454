// The process-wide table of commands the windows start.
#include "ui/UiCommands.h"

#include "core/WindowHooks.h"
#include "store/TaskOperations.h"

namespace skedo {

UiCommands& uiCommands()
{
    static UiCommands table;
    return table;
}

void startWizard()
{
    if (hooks().showNewTaskWizard)
        startNewTaskWizard();
}

} // namespace skedo
