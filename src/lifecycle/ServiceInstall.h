// The Advanced menu's install and uninstall of the user service, the logon start item
// runOnStartMNU, and start-up step E.
#pragma once

#include <QString>
#include <functional>

namespace skedo {

// What the commands ask of the windows.
struct ServiceWindow {
    std::function<void(const QString& caption, const QString& text)> showWait; // dlgMsg, painted
    std::function<void()> closeWait;
};

// mnuNtSvc: after the question, writes and enables the unit and hands over to "restart is";
// on success this copy then ends at once (the application's event loop is left).
void installServiceCommand(const ServiceWindow& window);
// mnuUnNTSvc.
void uninstallServiceCommand(const ServiceWindow& window);
// runOnStartMNU, with its three cases.
void toggleRunAtLogon();
bool runAtLogonChecked();

// Step E of start-up: the logon start entry follows runAtLogon. A file Skedo did not write is
// left as it is (there is nobody to ask at a logon start).
void applyLogonStartStep();

// The phrase that stands for the Windows places in the messages.
QString serviceStatusPlace();

} // namespace skedo
