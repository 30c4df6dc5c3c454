// The plug of the network machine browser into the wizard's page 2, and its filling with the real
// browser.
#include "ui/wizard/WizardMachineBrowser.h"

#include "ui/frmNetworkMachines.h"

namespace skedo {

WizardMachineBrowser& wizardMachineBrowser()
{
    static WizardMachineBrowser plug;
    return plug;
}

void plugMachineBrowserIntoWizard()
{
    WizardMachineBrowser& plug = wizardMachineBrowser();
    plug.browse = [](QWidget* page) {
        // The browser's Cancel unticks the wizard's box; a window closed without a machine does too.
        bool cancelled = false;
        machineChoice().untickWizardRemote = [&cancelled] { cancelled = true; };
        showMachineBrowser(nullptr, page);
        machineChoice().untickWizardRemote = nullptr;
        return !cancelled && !machineChoice().chosenHost.isEmpty();
    };
    plug.chosenHost = [] { return machineChoice().chosenHost; };
    plug.setChosenHost = [](const QString& host) { machineChoice().chosenHost = host; };
    plug.clearHostValidated = [] { machineChoice().hostValidated = false; };
    plug.visible = [] { return openMachineBrowser() && openMachineBrowser()->isVisible(); };
    plug.restorePointer = [] {
        if (frmNetworkMachines* browser = openMachineBrowser())
            browser->restorePointer();
    };
}

void emptyWizardMachineBrowser()
{
    wizardMachineBrowser() = WizardMachineBrowser{};
}

} // namespace skedo
