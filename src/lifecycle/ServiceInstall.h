// The Advanced menu's install and uninstall of the user service, the logon start item
// runOnStartMNU, and start-up step E.
#pragma once

#include <QString>

namespace skedo {

// mnuNtSvc: after the question, writes and enables the unit and hands over to "restart is";
// on success this copy then ends at once (the application's event loop is left). The wait window
// is asked for through lifecycleSignals().
void installServiceCommand();
// mnuUnNTSvc.
void uninstallServiceCommand();
// runOnStartMNU, with its three cases.
void toggleRunAtLogon();
bool runAtLogonChecked();

// Step E of start-up: the logon start entry follows runAtLogon. A file Skedo did not write is
// left as it is (there is nobody to ask at a logon start).
void applyLogonStartStep();

// The phrase that stands for the Windows places in the messages.
QString serviceStatusPlace();

} // namespace skedo
