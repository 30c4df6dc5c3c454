// Where the network machine browser plugs into page 2 of the New Task wizard.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace skedo {

// Filled with the browser frmNetworkMachines when the wizard is installed (tests put a stand-in in).
// While browse is empty, ticking the wizard's remote box explains that no browser exists and unticks
// the box again.
struct WizardMachineBrowser {
    // Shows the browser modally over page 2. The user picks a machine there and the browser checks
    // the page's path on it (wizardPathCheck). Returns false when the user cancelled, and page 2 then
    // unticks chkRemoteTaskWiz.
    std::function<bool(QWidget* page)> browse;
    // The browser's chosenHost: written when page 2 opens with a machine in the record, read on Next.
    std::function<QString()> chosenHost;
    std::function<void(const QString& host)> setChosenHost;
    // Cleared before page 2 shows the browser.
    std::function<void()> clearHostValidated;
    // The browser window is on screen (a check started from page 2 then keeps the page visible).
    std::function<bool()> visible;
    // The normal pointer again and a redraw, after the page's file dialog was cancelled.
    std::function<void()> restorePointer;
};

WizardMachineBrowser& wizardMachineBrowser();

// Fills the plug with the machine browser frmNetworkMachines; emptyWizardMachineBrowser empties it.
void plugMachineBrowserIntoWizard();
void emptyWizardMachineBrowser();

} // namespace skedo
