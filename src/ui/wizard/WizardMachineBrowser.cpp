// The process-wide plug of the network machine browser into the wizard's page 2.
#include "ui/wizard/WizardMachineBrowser.h"

namespace skedo {

WizardMachineBrowser& wizardMachineBrowser()
{
    static WizardMachineBrowser plug;
    return plug;
}

} // namespace skedo
