// Whether the wizard's page 2 offers the network machine browser.
#include "ui/wizard/WizardMachineBrowser.h"

namespace skedo {
namespace {

bool& offered()
{
    static bool browser = false;
    return browser;
}

} // namespace

bool wizardOffersMachineBrowser()
{
    return offered();
}

void plugMachineBrowserIntoWizard()
{
    offered() = true;
}

void emptyWizardMachineBrowser()
{
    offered() = false;
}

} // namespace skedo
