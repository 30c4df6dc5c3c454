// Whether page 2 of the New Task wizard offers the network machine browser.
#pragma once

namespace skedo {

// Page 2 calls the browser frmNetworkMachines directly while it is offered: from the wizard's
// installation until emptyWizardMachineBrowser (a copy without a browser, as the tests make it).
// Without it, ticking the wizard's remote box explains that no browser exists and unticks the box.
bool wizardOffersMachineBrowser();
void plugMachineBrowserIntoWizard();
void emptyWizardMachineBrowser();

} // namespace skedo
