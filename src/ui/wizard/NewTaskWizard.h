// The New Task wizard as a whole: its start through the window hook, its page flow and its end.
#pragma once

#include <QString>

class QWidget;

namespace skedo {

struct CheckRequest;

// Connects the window hook showNewTaskWizard (and the wizard's reactions to the remote check) so
// that startNewTaskWizard shows page 1 over the given window; removeNewTaskWizard, which the window
// calls before it goes, ends the connections.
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

// A page hid itself until a remote check or the holiday editor is over; whatever ends that shows
// it again and clears the flag.
bool& wizardPageHidden();
// Page 2 is on screen (the machine browser opened from it checks its path).
bool wizardLocationPageVisible();
// The check of page 2's path on host.
CheckRequest wizardPathCheck(int taskNumber, const QString& host);

// The holiday editor calls this when it closes: page 3, hidden while the editor was open, shows
// again.
void holidayEditorClosed();

} // namespace skedo
