// The process-wide table of commands the windows start.
#include "ui/UiCommands.h"

#include "core/Prompt.h"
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

void askForFirstTask()
{
    const PromptAnswer answer = prompt().ask(
        PromptIcon::Question, PromptButtons::YesNo, kProgramTitle,
        QStringLiteral("You currently do not have any scheduled tasks. Do you wish to schedule a task now?"));
    if (answer == PromptAnswer::Yes)
        startWizard();
}

} // namespace skedo
