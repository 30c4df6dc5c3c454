// The New Task wizard as a whole: its start through the window hook, its page flow and its end.
#pragma once

class QWidget;

namespace skedo {

// Fills the window hook showNewTaskWizard (and the wizard's side of the remote check) so that
// startNewTaskWizard shows page 1 over the given window; the hooks are emptied again by
// removeNewTaskWizard, which the window calls before it goes.
void installNewTaskWizard(QWidget* mainWindow);
void removeNewTaskWizard();

// Runs the pages from page 1 until Finish or a confirmed exit question.
void runNewTaskWizard(QWidget* parent);
// A wizard page is open (or hidden for a check or the holiday editor).
bool newTaskWizardOpen();

// The confirmed exit question of every page: the record is emptied and the editor reacts again.
void cancelNewTaskWizard();

// Ends an open wizard without its exit question, discarding the record (the program is closing).
void closeNewTaskWizard();

// The New Task command: startNewTaskWizard once a wizard window hears showNewTaskWizard. Without
// one nothing happens, since the wizard's start holds the editor's flags until the wizard ends.
void startWizard();
// Asks whether to schedule a first task now (there is none yet); Yes starts the wizard.
void askForFirstTask();

// The holiday editor calls this when it closes: page 3, hidden while the editor was open, shows
// again.
void holidayEditorClosed();

} // namespace skedo
