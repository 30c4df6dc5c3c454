// The process-wide table of commands the windows start.
#include "ui/UiCommands.h"

#include "core/Prompt.h"
#include "core/WindowHooks.h"
#include "store/TaskOperations.h"
#include "ui/wizard/NewTaskWizard.h"

#include <QCoreApplication>

namespace skedo {

UiCommands& uiCommands()
{
    static UiCommands table;
    return table;
}

void startWizard()
{
    // A second start while a page is hidden (a remote check, the holiday editor) would empty the
    // record of the wizard that is still open.
    if (hooks().heard(&WindowHooks::showNewTaskWizard) && !newTaskWizardOpen())
        startNewTaskWizard();
}

void askForFirstTask()
{
    const PromptAnswer answer = prompt().ask(
        PromptIcon::Question, PromptButtons::YesNo, kProgramTitle,
        QCoreApplication::translate(
            "UiCommands", "You currently do not have any scheduled tasks. Do you wish to schedule a task now?"));
    if (answer == PromptAnswer::Yes)
        startWizard();
}

} // namespace skedo
